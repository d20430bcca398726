// Where the settings file lies: "Kalvet.ini" in the maker's folder "Brenholt" of the user's
// application-data folder (Application Support on macOS, LocalAppData on Windows).
#include "settings/CMySettings.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/PluginGlobals.h"

#include <stdio.h>

int CMySettings::setupWithinAppSupport() {
    char folder[kPathSize] = {0};
    char path[kPathSize] = {0};
    bool havePath = getAppSupportFolder(folder) && addPathComponent(folder, sizeof folder, kMakerFolderName);
    if (havePath) {
        makeDir(folder);
        int needed = snprintf(path, sizeof path, "%s%c%s.ini", folder, kPathSeparator, kProductName);
        havePath = needed > 0 && size_t(needed) < sizeof path;
    }
    // Without a path the store holds what a missing file gives, and a save reports that it failed.
    return setupWithPath(havePath ? path : nullptr);
}
