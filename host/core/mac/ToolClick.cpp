// A tool button click on the macOS flavour: the click is the application's current event, in its main
// window, and the host answers the context menu the plug-in pops up through the AppKit stand-in.
#include "../Host.h"
#include "../HostPlatform.h"

#include <AppKit/KalvetDesktop.h>

namespace host {

namespace {

class HostPopUpChooser : public KalvetDesktop::PopUpChooser {
  public:
    explicit HostPopUpChooser(Host& host)
        : mHost(host), mReplaced(KalvetDesktop::installPopUpChooser(this)) {}
    ~HostPopUpChooser() override { KalvetDesktop::installPopUpChooser(mReplaced); }
    HostPopUpChooser(const HostPopUpChooser&) = delete;
    HostPopUpChooser& operator=(const HostPopUpChooser&) = delete;

    int choosePopUpEntry(const KalvetDesktop::PopUpMenu& menu) override {
        std::vector<PopUpEntryShown> entries;
        for (const KalvetDesktop::PopUpEntry& entry : menu.entries)
            entries.push_back(PopUpEntryShown{entry.title, entry.checked});
        return mHost.popUpOnScreen(std::move(entries));
    }

  private:
    Host& mHost;
    KalvetDesktop::PopUpChooser* mReplaced;
};

} // namespace

void runToolButtonClick(Host& host, const std::function<void()>& click) {
    HostPopUpChooser chooser(host);
    // A left click in the main window, where the tool bar is.
    KalvetDesktop::MouseEvent event;
    event.x = 120;
    event.y = 700;
    KalvetDesktop::setCurrentEvent(&event);
    try {
        click();
    } catch (...) {
        KalvetDesktop::setCurrentEvent(nullptr);
        throw;
    }
    KalvetDesktop::setCurrentEvent(nullptr);
}

} // namespace host
