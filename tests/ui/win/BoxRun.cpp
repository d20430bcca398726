/*
 * Watches for one dialog while a caller's function shows a message box, reads from it its texts,
 * button visibility, owner, the host window's enabled state and its geometry, then dismisses it.
 * runBox starts the watch before calling `show`, so the watch callback runs while `show` is still
 * inside the box; the callback stops the watch, records, optionally captures the painted window,
 * and dismisses the dialog, after which `show` returns the box's result. Template rectangles are
 * converted from dialog units with the live dialog, so they compare directly with the measured
 * item rectangles.
 */
#include "BoxRun.h"
#include "TestHost.h"

#include "plugin/win/PluginHandles.h"
#include "resources/win/MsgBoxIds.h"

namespace {

RECT rectInClient(HWND dialog, HWND item) {
    RECT rect;
    GetWindowRect(item, &rect);
    // A RECT is two POINTs in a row, so mapping two points converts both corners from screen to
    // dialog client coordinates.
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Dialog units depend on the dialog's font, so the conversion needs the live dialog; for example
// the template's client area is 232 by 52 units.
RECT dialogUnits(HWND dialog, LONG left, LONG top, LONG width, LONG height) {
    RECT rect = {left, top, left + width, top + height};
    MapDialogRect(dialog, &rect);
    return rect;
}

// Measures the shown text the way a reader of the box would: in item 10's own font, as written (an '&'
// is a character like any other).
void measureText(HWND item, ShownBox* shown) {
    HDC dc = GetDC(item);
    // Measuring with the DC's default font would not match what item 10 draws; the old object is
    // kept to restore before releasing the DC.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    shown->lineHeight = metrics.tmHeight;
    RECT line = {0, 0, 0, 0};
    // Starting from an empty rectangle with DT_CALCRECT and DT_SINGLELINE gives the width of the
    // whole text on one line; DT_NOPREFIX counts each '&' as drawn.
    DrawTextW(dc, shown->text.c_str(), -1, &line, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    shown->unwrappedWidth = line.right - line.left;
    // With no '\r', find returns npos and the substring is the whole text.
    std::wstring firstLine = shown->text.substr(0, shown->text.find(L'\r'));
    RECT first = {0, 0, 0, 0};
    DrawTextW(dc, firstLine.c_str(), -1, &first, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    shown->firstLineWidth = first.right - first.left;
    RECT wrapped;
    // Starting at the item's client width, DT_WORDBREAK with DT_CALCRECT wraps at that width and
    // sets only the height.
    GetClientRect(item, &wrapped);
    DrawTextW(dc, shown->text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    shown->wrappedHeight = wrapped.bottom - wrapped.top;
    SelectObject(dc, previous);
    ReleaseDC(item, dc);
}

void record(HWND dialog, ShownBox* shown) {
    HWND text = GetDlgItem(dialog, MSGBOX_TEXT);
    HWND ok = GetDlgItem(dialog, MSGBOX_BUTTON_OK);
    HWND cancel = GetDlgItem(dialog, MSGBOX_BUTTON_CANCEL);
    shown->seen = true;
    shown->caption = windowText(dialog);
    shown->text = windowText(text);
    shown->okLabel = windowText(ok);
    shown->okVisible = IsWindowVisible(ok) != FALSE;
    shown->cancelVisible = IsWindowVisible(cancel) != FALSE;
    shown->owner = GetWindow(dialog, GW_OWNER);
    shown->hostEnabled = IsWindowEnabled(gHostMainWindow) != FALSE;
    GetWindowRect(dialog, &shown->frame);
    RECT client;
    GetClientRect(dialog, &client);
    shown->client = {client.right, client.bottom};
    POINT origin = {0, 0};
    ClientToScreen(dialog, &origin);
    // Screen position of the client corner minus the frame's corner, e.g. (108, 231) minus (100,
    // 200) gives (8, 31).
    shown->clientOrigin = {origin.x - shown->frame.left, origin.y - shown->frame.top};
    shown->textItem = rectInClient(dialog, text);
    shown->okButton = rectInClient(dialog, ok);
    RECT templateClient = dialogUnits(dialog, 0, 0, 232, 52);
    shown->templateClient = {templateClient.right, templateClient.bottom};
    shown->templateText = dialogUnits(dialog, 8, 9, 215, 8);
    shown->templateOk = dialogUnits(dialog, 160, 30, 60, 14);
    measureText(text, shown);
    shown->screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

} // namespace

BoxRun runBox(const std::function<ASInt16()>& show, Dismissal how, bool withPicture) {
    BoxRun run;
    BoxWatch watch;
    watch.start([&](HWND dialog) {
        watch.stop();
        record(dialog, &run.shown);
        if (withPicture)
            run.shown.picture = captureWindow(dialog);
        dismiss(dialog, how);
    });
    // Blocks until the watch callback has dismissed the box.
    run.result = show();
    return run;
}
