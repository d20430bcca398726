// Drives the plug-in's real "MsgBox" dialog in the Windows test programs: a thread timer, which the
// box's modal loop dispatches, finds each box of this thread once it shows and hands it to the test,
// which reads it and dismisses it the way a person would, so that no box ever waits for a person.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

enum class Dismissal {
    OkButton,     // a click on button 1
    Enter,        // the Enter key
    Escape,       // the Escape key
    CloseBox,     // the caption's close box (the system command SC_CLOSE)
    CloseMessage, // a close request (WM_CLOSE)
};

// The dialog box of this thread that shows, or null.
HWND shownDialog();
// The text of `window`.
std::wstring windowText(HWND window);
// `text` in UTF-8, as the tests compare it with the plug-in's strings.
std::string utf8(const std::wstring& text);
// Dismisses the box `dialog` `how`.
void dismiss(HWND dialog, Dismissal how);

// Looks for a shown box every 10 ms while it is started and hands each one it finds to `onBox`, which
// may stop the watch. One watch runs at a time; it stops when the object goes.
class BoxWatch {
  public:
    BoxWatch() = default;
    ~BoxWatch();
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    // False when the timer cannot be made.
    bool start(std::function<void(HWND dialog)> onBox);
    void stop();

  private:
    static void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD);

    std::function<void(HWND dialog)> mOnBox;
    UINT_PTR mTimer = 0;
};
