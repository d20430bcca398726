/*
 * Lets Windows tests act on the plug-in's modal message boxes from inside the box's own modal
 * loop. A thread timer calls `onTick` every 10 ms. `onTick` finds the first visible dialog of this
 * thread and passes it to the callback of the watch held in `gWatch`, which `start` sets and
 * `stop` clears. The callback reads the box with `windowText` and `utf8` and closes it with
 * `dismiss`.
 */
#include "BoxDriver.h"

#include "resources/win/MsgBoxIds.h"

namespace {

BoxWatch* gWatch = nullptr; // the watch that runs, whose timer ticks

BOOL CALLBACK rememberDialog(HWND window, LPARAM found) {
    // "#32770" is the system dialog class. A class name longer than 15 characters is cut off and
    // then fails the comparison.
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    // Returning FALSE stops `EnumThreadWindows` at the first visible dialog.
    return FALSE;
}

// Keys go into the queue of the modal loop, whose dialog manager turns Enter and Escape into button
// commands, as it does for keys that a person types.
void pressKey(HWND dialog, WPARAM key) {
    HWND focus = GetFocus();
    // The keys go to the focused control when it is inside the dialog, as with real typing;
    // otherwise they go to the dialog itself.
    HWND target = focus != nullptr && IsChild(dialog, focus) ? focus : dialog;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    // lParam 1 is a repeat count of one. For key-up, 0xC0000001 also sets the previous-state and
    // transition bits.
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

} // namespace

HWND shownDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), rememberDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring windowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    // The extra character leaves room for the terminator that `GetWindowTextW` writes; the string
    // is then cut to the count it returns.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], length + 1)));
    return text;
}

std::string utf8(const std::wstring& text) {
    // With length -1, the size includes the terminator, which is dropped at the end. If the
    // conversion fails, the size is 0 and the one-character buffer ends up empty.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string converted(size_t(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &converted[0], size, nullptr, nullptr);
    converted.resize(converted.size() - 1);
    return converted;
}

void dismiss(HWND dialog, Dismissal how) {
    switch (how) {
    case Dismissal::OkButton:
        // BM_CLICK is sent, so the click is handled before `dismiss` returns; the other cases are
        // posted and take effect once the modal loop reads its queue.
        SendMessageW(GetDlgItem(dialog, MSGBOX_BUTTON_OK), BM_CLICK, 0, 0);
        break;
    case Dismissal::Enter:
        pressKey(dialog, VK_RETURN);
        break;
    case Dismissal::Escape:
        pressKey(dialog, VK_ESCAPE);
        break;
    case Dismissal::CloseBox:
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case Dismissal::CloseMessage:
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        break;
    }
}

BoxWatch::~BoxWatch() {
    stop();
}

bool BoxWatch::start(std::function<void(HWND dialog)> onBox) {
    stop();
    mOnBox = std::move(onBox);
    // With no window, the timer belongs to the thread, and any message loop on this thread,
    // including the box's modal loop, dispatches its ticks to `onTick`.
    mTimer = SetTimer(nullptr, 0, 10, onTick);
    if (mTimer != 0)
        gWatch = this;
    return mTimer != 0;
}

// Called from inside `onBox` too, so it leaves `mOnBox` alone.
void BoxWatch::stop() {
    if (mTimer != 0)
        KillTimer(nullptr, mTimer);
    mTimer = 0;
    if (gWatch == this)
        gWatch = nullptr;
}

void CALLBACK BoxWatch::onTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = shownDialog();
    // Checking `gWatch` here means a tick that arrives after `stop` calls nothing.
    if (gWatch != nullptr && dialog != nullptr)
        gWatch->mOnBox(dialog);
}
