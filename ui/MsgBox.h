// The plug-in's message boxes: titled "Kalvet", a message from the string tables formatted printf-style,
// an optional informative text below it, one "OK" button.
#pragma once

#include "sdk/ASTypes.h"

// Shows a box with the text of `format` (a string-table key or a printf format) filled with the
// arguments, and the informative text set by setMsg2 before it. 1 when the user confirms with the
// button; 2 when the box is closed another way (Escape or the close box on Windows).
ASInt16 msgBox(const char* format, ...);
// Fills the informative text of the next box.
void setMsg2(const char* format, ...);
