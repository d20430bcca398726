// What the plug-in finds around a message box in these tests: the test program as the module with
// the "MsgBox" template and the English string table, a real top-level window with an edit field as
// the host's main window, and a second top-level window that stands for another window of the host.
#pragma once

#include <windows.h>

struct TestHost {
    HWND window;
    HWND field;
    HWND otherWindow;
};

// Sets gModuleInstance, gLanguage, the string table and gHostMainWindow up on first use (the windows
// are made once and kept), and makes the host's main window enabled and active again.
const TestHost& testHost();
