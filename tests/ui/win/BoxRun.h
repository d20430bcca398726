// Runs one real message box under the shared box driver and reads what it shows: texts, sizes and
// places of its items, its owner and, when asked for, its picture.
#pragma once

#include "Screenshot.h"
#include "sdk/ASTypes.h"
#include "tests/support/win/BoxDriver.h"

#include <windows.h>

#include <functional>
#include <string>

// What a box showed, read while it was up. Rectangles of items are in the box's client coordinates.
struct ShownBox {
    bool seen = false;
    std::wstring caption;
    std::wstring text; // item 10
    std::wstring okLabel;
    bool okVisible = false;
    bool cancelVisible = false;
    HWND owner = nullptr;
    bool hostEnabled = false;
    RECT frame = {};         // screen coordinates
    POINT clientOrigin = {}; // the client area's top left corner in the frame
    SIZE client = {};
    RECT textItem = {};
    RECT okButton = {};
    // The template's client area and items, converted from dialog units to this box's pixels.
    SIZE templateClient = {};
    RECT templateText = {};
    RECT templateOk = {};
    // The text in item 10's font: one line's height, its width on one line, and its height wrapped at
    // the item's width.
    int lineHeight = 0;
    int unwrappedWidth = 0;
    int firstLineWidth = 0; // up to the first line end, on one line
    int wrappedHeight = 0;
    SIZE screen = {};
    Picture picture; // the whole box as painted, when asked for
};

struct BoxRun {
    ASInt16 result = 0;
    ShownBox shown;
};

// Runs `show`, which shows one box, and dismisses the box `how` once it shows; with `withPicture`
// the box is also captured as painted.
BoxRun runBox(const std::function<ASInt16()>& show, Dismissal how, bool withPicture = false);
