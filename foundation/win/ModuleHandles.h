// The Windows build's handles that every layer may read: the host's main window and this module's
// instance, copied from the entry point's data at start-up (plugin/win/PluginPlatform.cpp). The string
// tables load their resources from the module; message boxes are owned by the host's window.
#pragma once

#include <windows.h>

extern HWND gHostMainWindow;
extern HINSTANCE gModuleInstance;
