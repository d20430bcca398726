// The Windows build's process-wide handles.
#pragma once

#include "foundation/win/ModuleHandles.h"

#include <windows.h>

// The module handle the library's attach routine received.
extern HINSTANCE gAttachedModule;
// The handles of the entry point's windowsData: the host's main window and this module's instance.
extern HWND gEntryHostWindow;
extern HINSTANCE gEntryModuleInstance;
// Start-up copies them into gHostMainWindow and gModuleInstance (foundation/win/ModuleHandles.h),
// which the string tables and message boxes read.
