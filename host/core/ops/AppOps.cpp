// The application: version, language, preferences, notifications, documents in windows, page views.
#include "../Host.h"
#include "../HostOperations.h"
#include "Handles.h"

#include <cstring>

namespace host {
namespace ops {

void AVAppGetVersion(ASInt16* major, ASInt16* minor) {
    traceCall("AVAppGetVersion");
    const HostSettings& settings = Host::current().settings();
    if (major != nullptr)
        *major = settings.versionMajor;
    if (minor != nullptr)
        *minor = settings.versionMinor;
}

// Writes the code and a NUL into the caller's four bytes. A code of four letters (a host that does
// not keep to three) fills all four bytes and leaves no NUL; longer codes are cut to four.
void AVAppGetLanguage(char* buffer) {
    traceCall("AVAppGetLanguage");
    if (buffer == nullptr)
        throw HostException(HostError::badParameter, "AVAppGetLanguage: no buffer");
    const std::string& language = Host::current().settings().language;
    size_t length = std::min<size_t>(language.size(), 4);
    std::memcpy(buffer, language.data(), length);
    if (length < 4)
        buffer[length] = '\0';
}

AVDoc AVAppGetActiveDoc(void) {
    traceCall("AVAppGetActiveDoc");
    return reinterpret_cast<AVDoc>(Host::current().activeWindow());
}

void* AVAppGetPreference(AVPrefsType preference) {
    traceCall("AVAppGetPreference", [preference] { return std::to_string(preference); });
    const auto& preferences = Host::current().settings().preferences;
    auto found = preferences.find(preference);
    if (found == preferences.end())
        throw HostException(HostError::badParameter,
                            "AVAppGetPreference: unknown preference " + std::to_string(preference));
    return reinterpret_cast<void*>(found->second);
}

void AVAppRegisterNotification(NSelector nsel, ExtensionID owner, void* proc, void* clientData) {
    traceCall("AVAppRegisterNotification", [nsel] { return std::to_string(nsel); });
    if (proc == nullptr)
        throw HostException(HostError::badParameter, "AVAppRegisterNotification: no procedure");
    Host::current().notifications().push_back(HostNotification{nsel, owner, proc, clientData});
}

PDDoc AVDocGetPDDoc(AVDoc doc) {
    traceCall("AVDocGetPDDoc");
    return reinterpret_cast<PDDoc>(windowOf(doc, "AVDocGetPDDoc")->document);
}

AVPageView AVDocGetPageView(AVDoc doc) {
    traceCall("AVDocGetPageView");
    return reinterpret_cast<AVPageView>(&windowOf(doc, "AVDocGetPageView")->pageView);
}

PDPage AVPageViewGetPage(AVPageView pageView) {
    traceCall("AVPageViewGetPage");
    HostPageView* view = pageViewOf(pageView, "AVPageViewGetPage");
    if (view->window->document == nullptr)
        return nullptr;
    view->viewPage.index = view->pageNum;
    return reinterpret_cast<PDPage>(&view->viewPage);
}

// A redraw request is recorded; the host repaints the view when it next draws.
void AVPageViewInvalidateRect(AVPageView pageView, AVDevRect* area) {
    traceCall("AVPageViewInvalidateRect",
              [area] { return area == nullptr ? std::string("whole view") : "area"; });
    HostPageView* view = pageViewOf(pageView, "AVPageViewInvalidateRect");
    ++view->invalidations;
    view->needsRepaint = true;
}

} // namespace ops
} // namespace host
