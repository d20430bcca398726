// The trim box overlay's setting and its command: "ShowTrimBox" in the section "General" of the
// settings, read for every page drawn, flipped by the "Show TrimBox" command.
#pragma once

#include "sdk/ASTypes.h"

// The overlay setting; off when the key is missing. Also the "Show TrimBox" item's check mark.
bool getShowTrimBox();
// Flips the setting, saves the settings file at once and has the active document's view redrawn.
void toggleShowTrimBox();
// Has the active document's page view redrawn; nothing without an active document window.
void redrawDoc();
