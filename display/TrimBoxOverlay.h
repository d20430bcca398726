// The trim box overlay: while the setting "ShowTrimBox" (section "General" of the settings) is on, every
// page the host draws that has a TrimBox in its own dictionary gets the box outlined in red, with its
// width and height in the user's page units at its lower-left corner. Drawn on screen only; the
// document is not touched. The setting is read for every page drawn and flipped by the "Show TrimBox"
// command.
#pragma once

#include "sdk/ASTypes.h"

#include <stddef.h>

// The overlay setting; off when the key is missing. Also the "Show TrimBox" item's check mark.
bool getShowTrimBox();
// Flips the setting, saves the settings file at once and has the active document's view redrawn.
void toggleShowTrimBox();
// Has the active document's page view redrawn; nothing without an active document window.
void redrawDoc();

// The did-draw notification procedure: draws the overlay of each visible page of `pageView`. The view
// is left with the last visible page as its current page.
void ACCB1 drawVisiblePages(AVPageView pageView, void* clientData);
// Draws the overlay of `page`, the view's current page.
void drawTrimBox(AVPageView pageView, PDPage page);

// Writes the size label of the trim box `rect` into `text` (`size` bytes, 64 for a label): width " x "
// height in the host's page units; "0 x 0" for a units preference outside 0 to 3.
void getSizeLabel(const ASFixedRect& rect, char* text, size_t size);
// Writes `value` into `text` (`size` bytes) with one decimal and a point as the separator whatever the
// process locale, dropping a trailing ".0": 210, 29.7, 0.
void formatLength(char* text, size_t size, float value);
