// The Windows build's process-wide handles.
#pragma once

#include <windows.h>

// The module handle the library's attach routine received.
extern HINSTANCE gAttachedModule;
// The handles of the entry point's windowsData: the host's main window and this module's instance.
extern HWND gEntryHostWindow;
extern HINSTANCE gEntryModuleInstance;
// The same handles, copied at start-up; the string tables and message boxes read these.
extern HWND gHostMainWindow;
extern HINSTANCE gModuleInstance;
