// The test host's desktop on the macOS flavour: it stands in for the person at the screen. It answers
// each alert with the next answer of its script, or with the default button once the script is used up,
// and records in order every alert shown (with the answer given) and every beep. Made, it installs
// itself as the AppKit stand-in's desktop driver; destroyed, it puts back the driver it replaced.
#pragma once

#include <AppKit/KalvetDesktop.h>

#include <deque>
#include <vector>

namespace host {

struct DesktopEvent {
    enum class Kind { beep, alert };
    Kind kind = Kind::beep;
    KalvetDesktop::Alert alert;        // for an alert: what was shown
    KalvetDesktop::AlertAnswer answer; // for an alert: what the person did
};

class ScriptedDesktop : public KalvetDesktop::Driver {
  public:
    ScriptedDesktop();
    ~ScriptedDesktop() override;
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

    // The answer to the next alert that has none yet; answers are used in the order given.
    void answerNextAlert(const KalvetDesktop::AlertAnswer& answer);

    const std::vector<DesktopEvent>& events() const { return mEvents; }
    // The alerts shown, in order.
    std::vector<KalvetDesktop::Alert> alerts() const;
    int beeps() const;

    KalvetDesktop::AlertAnswer answerAlert(const KalvetDesktop::Alert& alert) override;
    void beep() override;

  private:
    KalvetDesktop::Driver* mReplaced;
    std::deque<KalvetDesktop::AlertAnswer> mScript;
    std::vector<DesktopEvent> mEvents;
};

} // namespace host
