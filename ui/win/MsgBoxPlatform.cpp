// The Windows half of the message boxes: the two text slots as UTF-16 and the modal "MsgBox" dialog.
#include "foundation/MyAlloc.h"
#include "foundation/MyStr.h"
#include "foundation/win/ModuleHandles.h"
#include "ui/MsgBoxPlatform.h"
#include "ui/win/MsgBoxDialog.h"

#include <windows.h>

namespace {

// The slots: zero-terminated UTF-16 texts from myalloc, or null when empty.
wchar_t* gMessage = nullptr;
wchar_t* gInformative = nullptr;

// Selects every character of an edit field (other windows ignore the request).
constexpr LPARAM kSelectAllEnd = 32000;

// Replaces the text of `slot` by the UTF-8 `utf8`, converted strictly: text that is not valid UTF-8
// leaves the slot empty.
void fillSlot(wchar_t** slot, const char* utf8) {
    myfree(*slot);
    *slot = MyStr(utf8, false).copyUTF16();
}

void emptySlots() {
    myfree(gMessage);
    gMessage = nullptr;
    myfree(gInformative);
    gInformative = nullptr;
}

// Gives the focus back to `window` and selects all its text, as an edit field that had the focus
// before the box shows it again.
void restoreFocus(HWND window) {
    if (window == nullptr || !IsWindow(window))
        return;
    SetFocus(window);
    SendMessageW(window, EM_SETSEL, 0, kSelectAllEnd);
}

} // namespace

void setMessageSlot(const char* utf8) {
    fillSlot(&gMessage, utf8);
}

void setInformativeSlot(const char* utf8) {
    fillSlot(&gInformative, utf8);
}

// The host's main window is disabled while the box shows, so that the host takes no input meanwhile,
// and then left as enabled or disabled as it was.
ASInt16 showMessageBox() {
    MessageBeep(MB_OK);
    HWND focus = GetFocus();
    HWND host = gHostMainWindow;
    bool hostWasEnabled = host != nullptr && IsWindowEnabled(host);
    if (host != nullptr)
        EnableWindow(host, FALSE);
    MsgBoxContent content = {gMessage, gInformative, {"ok", nullptr}};
    INT_PTR result = DialogBoxParamW(gModuleInstance, L"MsgBox", GetActiveWindow(), msgBoxProc,
                                     reinterpret_cast<LPARAM>(&content));
    if (host != nullptr)
        EnableWindow(host, hostWasEnabled ? TRUE : FALSE);
    restoreFocus(focus);
    emptySlots();
    return static_cast<ASInt16>(result);
}
