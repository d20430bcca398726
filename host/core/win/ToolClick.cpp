// A tool button click on the Windows flavour: the host's main window is shown and active, as it is
// when a person clicks in it, and a thread timer stands in for the person at a pop-up menu. Win32's
// menu loop dispatches the timer; it reads the menu that is open and answers it with keys sent to the
// menu window: Down to each entry and Return, or Escape to close it without a choice.
#include "../Host.h"
#include "../HostPlatform.h"

#include <windows.h>

namespace host {

namespace {

Host* gClickHost = nullptr;

BOOL CALLBACK findMenuWindow(HWND window, LPARAM found) {
    wchar_t className[16] = {0};
    GetClassNameW(window, className, 16);
    if (IsWindowVisible(window) && lstrcmpW(className, L"#32768") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

std::string utf8(const wchar_t* text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return std::string();
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &result[0], length, nullptr, nullptr);
    result.resize(static_cast<size_t>(length - 1));
    return result;
}

void CALLBACK answerPopUp(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menuWindow = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &findMenuWindow, reinterpret_cast<LPARAM>(&menuWindow));
    HMENU menu = menuWindow != nullptr ? reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0))
                                       : nullptr;
    if (menu == nullptr || gClickHost == nullptr)
        return;
    KillTimer(nullptr, timer);
    std::vector<PopUpEntryShown> entries;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t title[256] = {0};
        GetMenuStringW(menu, static_cast<UINT>(i), title, 256, MF_BYPOSITION);
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        entries.push_back(PopUpEntryShown{utf8(title), (state & MF_CHECKED) != 0});
    }
    int chosen = gClickHost->popUpOnScreen(std::move(entries));
    if (chosen < 0 || chosen >= count) {
        PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
        return;
    }
    for (int i = 0; i <= chosen; ++i)
        PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
}

} // namespace

void runToolButtonClick(Host& host, const std::function<void()>& click) {
    HWND mainWindow = FindWindowW(L"KalvetTestHostMainWindow", nullptr);
    if (mainWindow != nullptr) {
        // Activation reaches the window through messages, so the queue is pumped until it is active.
        ShowWindow(mainWindow, SW_SHOW);
        for (int attempt = 0; attempt < 100 && GetActiveWindow() != mainWindow; ++attempt) {
            SetForegroundWindow(mainWindow);
            SetActiveWindow(mainWindow);
            runEventLoopOnce();
            if (GetActiveWindow() != mainWindow)
                Sleep(10);
        }
    }
    Host* previous = gClickHost;
    gClickHost = &host;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, &answerPopUp);
    try {
        click();
    } catch (...) {
        KillTimer(nullptr, timer);
        gClickHost = previous;
        throw;
    }
    KillTimer(nullptr, timer);
    gClickHost = previous;
}

} // namespace host
