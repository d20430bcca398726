// The box procedure of the "MsgBox" dialog template: the text goes into item 10, which grows, with
// the dialog, to the height of the wrapped text; the buttons move down below it.
#include "ui/win/MsgBoxDialog.h"
#include "foundation/MyAlloc.h"
#include "foundation/MyStr.h"
#include "foundation/PluginGlobals.h"
#include "resources/StringTable.h"
#include "resources/win/MsgBoxIds.h"

#include <windows.h>

#include <wchar.h>

namespace {

// The field the shown text is assembled in: at most this many units less one, and the NUL.
constexpr size_t kShownTextSize = 1024;
// Ends a text that was cut because it did not fit into the field.
constexpr wchar_t kEllipsis = 0x2026;
// A looked-up button label: getString writes at most 250 bytes and the NUL.
constexpr size_t kLabelKeySize = 256;

const int kButtonIds[2] = {MSGBOX_BUTTON_OK, MSGBOX_BUTTON_CANCEL};

// The blank line between the message and the informative text.
constexpr wchar_t kSeparator[] = L"\r\r";
constexpr size_t kSeparatorLength = 2;

size_t unitsOf(const wchar_t* text) {
    return text != nullptr ? wcslen(text) : 0;
}

// Appends the first `units` units of `text` (of `length` units) to `field` at `*used`; when that is not
// the whole text, the last of them becomes an ellipsis, so the box shows where the text was cut. A
// character of two units (a surrogate pair) is never halved.
void appendCut(wchar_t* field, size_t* used, const wchar_t* text, size_t length, size_t units) {
    if (length == 0)
        return;
    if (units >= length) {
        wmemcpy(field + *used, text, length);
        *used += length;
        return;
    }
    if (units == 0)
        return;
    size_t kept = units - 1;
    if (kept > 0 && IS_HIGH_SURROGATE(text[kept - 1]))
        kept--;
    wmemcpy(field + *used, text, kept);
    *used += kept;
    field[(*used)++] = kEllipsis;
}

// The text of item 10 into `field`: the message, then, when the informative text is not empty, two
// carriage returns (a blank line) and the informative text. When the two do not fit together, each
// is given half of the room, and a text that needs less than its half leaves the rest to the other:
// so a long message never pushes the informative text (the file's path, say) out of the box. Each
// text that was cut ends in an ellipsis; a text that fits shows whole.
void assembleShownText(const MsgBoxContent& content, wchar_t* field) {
    constexpr size_t kRoom = kShownTextSize - 1;
    size_t messageLength = unitsOf(content.message);
    size_t informativeLength = unitsOf(content.informative);
    size_t used = 0;
    if (informativeLength == 0) {
        appendCut(field, &used, content.message, messageLength, kRoom);
        field[used] = L'\0';
        return;
    }
    size_t room = kRoom - kSeparatorLength;
    size_t half = room / 2;
    size_t forMessage = messageLength;
    size_t forInformative = informativeLength;
    if (messageLength + informativeLength > room) {
        if (informativeLength <= half)
            forMessage = room - informativeLength;
        else if (messageLength <= room - half)
            forInformative = room - messageLength;
        else {
            forMessage = room - half;
            forInformative = half;
        }
    }
    appendCut(field, &used, content.message, messageLength, forMessage);
    appendCut(field, &used, kSeparator, kSeparatorLength, kSeparatorLength);
    appendCut(field, &used, content.informative, informativeLength, forInformative);
    field[used] = L'\0';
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
    DrawTextW(dc, text, -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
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
    getString(key, looked, sizeof looked);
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
    // The text is shown as written: an '&' (in a path such as "Tom & Jerry") is no shortcut mark, and
    // the measuring below does the same.
    SetWindowLongPtrW(item, GWL_STYLE, GetWindowLongPtrW(item, GWL_STYLE) | SS_NOPREFIX);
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
