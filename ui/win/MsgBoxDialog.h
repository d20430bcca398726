// The box procedure of the "MsgBox" dialog template: what one box shows and how it is laid out.
#pragma once

#include <windows.h>

// What a box shows; the dialog's creation parameter.
struct MsgBoxContent {
    // The main text; null shows an empty message.
    const wchar_t* message;
    // The text shown below the message after a blank line; null or empty: none.
    const wchar_t* informative;
    // String-table keys of the labels of buttons 1 and 2; a button without a key is hidden.
    const char* buttonKeys[2];
};

// Sets the caption, the text and the buttons from the MsgBoxContent that WM_INITDIALOG brings, grows
// the box to its text and places it; ends the dialog with 1 or 2 for buttons 1 and 2 (Enter and
// Escape), and with 2 for the close box.
INT_PTR CALLBACK msgBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
