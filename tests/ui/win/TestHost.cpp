/*
 * Builds, once per test program, what the plug-in's message boxes look for around them. It points
 * the plug-in globals at the test program, loads the string table for language 0, and makes two
 * top-level windows, the first holding an edit field. makeHost registers a class that only uses
 * DefWindowProcW and creates the windows. testHost does this inside a static initializer, so later
 * calls reuse the same windows, and on every call it makes the main window enabled and active
 * again.
 */
#include "TestHost.h"

#include "foundation/PluginGlobals.h"
#include "plugin/win/PluginHandles.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

namespace {

const wchar_t kHostClass[] = L"KalvetTestHostWindow";

TestHost makeHost() {
    HINSTANCE program = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = program;
    windowClass.lpszClassName = kHostClass;
    // The Win32 convention for a system colour as a class brush: the colour index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    TestHost host;
    host.window = CreateWindowExW(0, kHostClass, L"Test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400,
                                  200, nullptr, nullptr, program, nullptr);
    host.field =
        CreateWindowExW(0, L"EDIT", L"Crop marks", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                        200, 24, host.window, nullptr, program, nullptr);
    host.otherWindow = CreateWindowExW(0, kHostClass, L"Other host window", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       440, 20, 300, 150, nullptr, nullptr, program, nullptr);
    return host;
}

} // namespace

const TestHost& testHost() {
    static const TestHost host = [] {
        // The test program is the module where the plug-in looks up the "MsgBox" template and the
        // strings.
        gModuleInstance = GetModuleHandleW(nullptr);
        gLanguage = 0;
        EXPECT_EQ(setupMyStrings(), 0);
        TestHost made = makeHost();
        gHostMainWindow = made.window;
        return made;
    }();
    // These checks run on every call, not only on the first.
    EXPECT_NE(host.window, nullptr);
    EXPECT_NE(host.field, nullptr);
    EXPECT_NE(host.otherWindow, nullptr);
    EnableWindow(host.window, TRUE);
    SetActiveWindow(host.window);
    return host;
}
