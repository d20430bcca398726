// The Windows form of the test resources: modules that gModuleInstance points to. The test tables
// are compiled into the test program itself (TestTables.rc.in); the real tables are those of the
// plug-in library of this build; kernel32 stands for a module without tables.
#include "../TestTables.h"

#include "plugin/win/PluginHandles.h"

#include <windows.h>

namespace {

HMODULE gLoadedPlugin = nullptr;

} // namespace

bool useTables(Tables tables) {
    stopUsingTables();
    switch (tables) {
    case Tables::Test:
        gModuleInstance = GetModuleHandleW(nullptr);
        break;
    case Tables::Real:
        gLoadedPlugin = LoadLibraryW(KALVET_PLUGIN_PATH_W);
        gModuleInstance = gLoadedPlugin;
        break;
    case Tables::None:
        gModuleInstance = GetModuleHandleW(L"kernel32.dll");
        break;
    }
    return gModuleInstance != nullptr;
}

void stopUsingTables() {
    gModuleInstance = nullptr;
    if (gLoadedPlugin != nullptr)
        FreeLibrary(gLoadedPlugin);
    gLoadedPlugin = nullptr;
}
