// The Windows half of the plug-in shell: the library's attach routine, the entry point PlugInMain (the
// library's only export) and the handles the string tables and message boxes read.
#include "plugin/PluginPlatform.h"
#include "plugin/win/PluginHandles.h"
#include "sdk/PISetup.h"

#include <windows.h>

HINSTANCE gAttachedModule = nullptr;
HWND gEntryHostWindow = nullptr;
HINSTANCE gEntryModuleInstance = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // The plug-in starts no thread and needs no word of the host's.
        DisableThreadLibraryCalls(module);
        gAttachedModule = module;
    }
    return TRUE;
}

extern "C" __declspec(dllexport) ACCB1 ASBool ACCB2
    PlugInMain(ASInt32 appHandshakeVersion, ASInt32* handshakeVersion, PISetupSDKProcType* setupProc,
               void* windowsData) {
    PIWindowsData* data = static_cast<PIWindowsData*>(windowsData);
    if (data != nullptr) {
        gEntryHostWindow = static_cast<HWND>(data->hostMainWindow);
        gEntryModuleInstance = static_cast<HINSTANCE>(data->moduleInstance);
    }
    return PIAnswerEntry(appHandshakeVersion, handshakeVersion, setupProc);
}

void copyEntryHandles() {
    gHostMainWindow = gEntryHostWindow;
    gModuleInstance = gEntryModuleInstance;
}

void setupResourceBundle() {}
