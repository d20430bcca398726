// The box procedure of the "MsgBox" dialog template: the text goes into item 10, which grows, with
// the dialog, to the height of the wrapped text; the buttons move down below it.
#include "ui/win/MsgBoxDialog.h"
#include "foundation/MyAlloc.h"
#include "foundation/MyStr.h"
#include "plugin/ProductNames.h"
#include "resources/StringTable.h"
#include "resources/win/MsgBoxIds.h"

#include <windows.h>

namespace {

// The field the shown text is assembled in: at most this many units less one, and the NUL.
constexpr size_t kShownTextSize = 1024;
// Ends a text that was cut because it did not fit into the field.
constexpr wchar_t kEllipsis = 0x2026;
// A looked-up button label: getString writes at most 250 bytes and the NUL.
constexpr size_t kLabelKeySize = 256;

const int kButtonIds[2] = {MSGBOX_BUTTON_OK, MSGBOX_BUTTON_CANCEL};

// Appends `text` to `field`, which holds `*used` units, as far as it fits with its NUL; false when
// part of `text` did not fit.
bool appendUnits(wchar_t* field, size_t* used, const wchar_t* text) {
    for (; *text != L'\0'; ++text) {
        if (*used + 1 >= kShownTextSize) {
            field[*used] = L'\0';
            return false;
        }
        field[(*used)++] = *text;
    }
    field[*used] = L'\0';
    return true;
}

// Makes the last unit of the full field an ellipsis, so that the box shows that the text goes on;
// a character made of two units (a surrogate pair) is replaced whole, never halved.
void markAsCut(wchar_t* field) {
    size_t end = kShownTextSize - 2;
    if (IS_HIGH_SURROGATE(field[end - 1]))
        end--;
    field[end] = kEllipsis;
    field[end + 1] = L'\0';
}

// The text of item 10 into `field`: the message, then, when the informative text is not empty, two
// carriage returns (a blank line) and the informative text. What does not fit is cut, the message
// being kept before the informative text, and the cut text ends in an ellipsis.
void assembleShownText(const MsgBoxContent& content, wchar_t* field) {
    size_t used = 0;
    field[0] = L'\0';
    bool fits = content.message == nullptr || appendUnits(field, &used, content.message);
    if (fits && content.informative != nullptr && content.informative[0] != L'\0')
        fits = appendUnits(field, &used, L"\r\r") && appendUnits(field, &used, content.informative);
    if (!fits)
        markAsCut(field);
}

// The rectangle of `window` in the client coordinates of its parent.
RECT rectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// How many pixels `item` must grow for `text` wrapped at its width in its own font: the measured
// bottom less the bottom of its client area (zero or negative when the text needs no more room).
int textGrowth(HWND item, const wchar_t* text) {
    RECT client;
    GetClientRect(item, &client);
    RECT measured = client;
    HDC dc = GetDC(item);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    DrawTextW(dc, text, -1, &measured, DT_CALCRECT | DT_WORDBREAK);
    if (previous != nullptr)
        SelectObject(dc, previous);
    ReleaseDC(item, dc);
    return measured.bottom - client.bottom;
}

// Makes the dialog `growth` pixels taller and places it on the primary screen: in the middle
// horizontally, with a quarter of the free height above it, so that it sits in the upper part.
void growAndPlace(HWND dialog, int growth) {
    RECT frame;
    GetWindowRect(dialog, &frame);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top + growth;
    int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 4;
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void growBy(HWND item, int growth) {
    RECT rect = rectInParent(item);
    SetWindowPos(item, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top + growth,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void moveDownBy(HWND item, int distance) {
    RECT rect = rectInParent(item);
    SetWindowPos(item, nullptr, rect.left, rect.top + distance, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A button with a key moves down below the grown text and gets the key's text, translated, as its
// label; a button without a key is hidden.
void setUpButton(HWND button, const char* key, int growth) {
    if (key == nullptr) {
        ShowWindow(button, SW_HIDE);
        return;
    }
    moveDownBy(button, growth);
    char looked[kLabelKeySize];
    getString(key, looked);
    wchar_t* label = MyStr(looked, true).copyUTF16();
    SetWindowTextW(button, label != nullptr ? label : L"");
    myfree(label);
}

void setCaption(HWND dialog) {
    wchar_t caption[sizeof kProductName];
    if (MultiByteToWideChar(CP_UTF8, 0, kProductName, -1, caption, static_cast<int>(sizeof kProductName)) > 0)
        SetWindowTextW(dialog, caption);
}

void setUp(HWND dialog, const MsgBoxContent& content) {
    setCaption(dialog);
    wchar_t text[kShownTextSize];
    assembleShownText(content, text);
    HWND item = GetDlgItem(dialog, MSGBOX_TEXT);
    SetWindowTextW(item, text);
    int growth = textGrowth(item, text);
    growAndPlace(dialog, growth);
    growBy(item, growth);
    for (int i = 0; i < 2; i++)
        setUpButton(GetDlgItem(dialog, kButtonIds[i]), content.buttonKeys[i], growth);
}

} // namespace

INT_PTR CALLBACK msgBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        setUp(dialog, *reinterpret_cast<const MsgBoxContent*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == MSGBOX_BUTTON_OK || LOWORD(wParam) == MSGBOX_BUTTON_CANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            EndDialog(dialog, MSGBOX_BUTTON_CANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, MSGBOX_BUTTON_CANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}
