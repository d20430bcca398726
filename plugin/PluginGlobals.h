// Process-wide values set while the plug-in loads and starts, read for the rest of the process's life.
#pragma once

#include "sdk/ASTypes.h"

// Host version from AVAppGetVersion.
extern ASInt16 gVersMajor;
extern ASInt16 gVersMinor;

// 3 when the host runs in German, otherwise 0; chooses the string table.
extern ASInt16 gLanguage;

// The language code for the four bytes the host wrote: 3 for exactly "DEU" and its NUL, else 0.
ASInt16 languageFromHostCode(const char hostCode[4]);
