// The plug-in's life cycle: the handshake's extension name, the four life-cycle callbacks, and the
// start-up sequence of PluginInit, whose order is fixed because later steps read what earlier ones set.
#include "DiagnosticLog.h"
#include "display/TrimBoxOverlay.h"
#include "foundation/PluginGlobals.h"
#include "PluginPlatform.h"
#include "plugin/Menus.h"
#include "plugin/ToolButton.h"
#include "resources/StringTable.h"
#include "sdk/HostCalls.h"
#include "settings/CMySettings.h"

#include <cstring>

extern "C" const char gPIExtensionName[] = "KALVET:Kalvet";

namespace {

// The language code for the four bytes the host wrote: 3 for exactly "DEU" and its NUL, else 0. All
// four bytes, the NUL included: a host that writes four letters ("DEUx") is not German.
ASInt16 languageFromHostCode(const char hostCode[4]) {
    return std::memcmp(hostCode, "DEU", 4) == 0 ? 3 : 0;
}

} // namespace

extern "C" ACCB1 ASBool ACCB2 PluginExportHFTs(void) {
    return true;
}

extern "C" ACCB1 ASBool ACCB2 PluginImportReplaceAndRegister(void) {
    return true;
}

extern "C" ACCB1 ASBool ACCB2 PluginInit(void) {
    copyEntryHandles();
    AVAppGetVersion(&gVersMajor, &gVersMinor);
    setupResourceBundle();

    char hostLanguage[4] = {0, 0, 0, 0};
    AVAppGetLanguage(hostLanguage);
    gLanguage = languageFromHostCode(hostLanguage);

    setupMyStrings();
    setupDump(1, nullptr, nullptr);
    gPrefs.setupWithinAppSupport();
    setupMenus();
    setupToolButton();

    // The overlay draws after the host has drawn a page view. The procedure goes to the host as it is,
    // not wrapped as a callback.
    AVAppRegisterNotification(AVPageViewDidDrawNSEL, gExtensionID, reinterpret_cast<void*>(&drawVisiblePages),
                              nullptr);

    return true;
}

// Menus, tool button, notification and settings stay as they are until the host ends.
extern "C" ACCB1 ASBool ACCB2 PluginUnload(void) {
    return true;
}
