// What each platform half of the message boxes supplies (ui/win/MsgBoxPlatform.cpp,
// ui/mac/MsgBoxPlatform.mm). The shared part (ui/MsgBox.cpp) turns format and arguments into UTF-8
// text; the platform half holds the two text slots as platform strings and shows the box.
#pragma once

#include "sdk/ASTypes.h"

// Put `utf8` into the message slot or the informative-text slot, replacing what it held. Text that is
// not valid UTF-8 leaves the slot empty.
void setMessageSlot(const char* utf8);
void setInformativeSlot(const char* utf8);

// Shows the box with both slots, empties both slots whatever the user chose, and returns 1 for the
// button and 2 for any other way of closing the box.
ASInt16 showMessageBox();
