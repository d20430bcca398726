// The plug-in's commands and their one dispatcher. Every way in (the menu items, the tool button's
// pop-up and the About item) ends in doKalvet with a command number.
#pragma once

#include "plugin/CommandList.h"
#include "sdk/ASTypes.h"

// The command numbers (kAboutCommand, kCropToTrimBoxCommand, kCropToBleedBoxCommand,
// kShowTrimBoxCommand) come from the list in plugin/CommandList.h.

// Runs command `command`: 0 the About box, 1 and 2 the crop to the trim or bleed box, 3 the overlay on
// or off. Any other number does nothing.
void doKalvet(ASInt32 command);
// The string-table key of a command's title as the list gives it ("aboutMenu…", "cropToTrimBox", ...);
// "" for any other number.
const char* getCmdStr(ASInt32 command);
// The execute procedure of the menu items: its client data is the command number.
void ACCB1 doKalvetProc(void* clientData);
