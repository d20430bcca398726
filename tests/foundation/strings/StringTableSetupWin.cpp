// The Windows build reads its tables from the resources of the built Kalvet.api, loaded as data.
#include "StringTableSetup.h"
#include "foundation/PluginGlobals.h"
#include "plugin/win/PluginHandles.h"
#include "resources/StringTable.h"

#include <windows.h>

bool useStringTable(ASInt16 language) {
    if (gModuleInstance == nullptr)
        gModuleInstance = LoadLibraryExW(KALVET_PLUGIN_PATH_W, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    gLanguage = language;
    return setupMyStrings() == 0;
}
