// Who the plug-in is: the names of the product and its maker, as they appear in folders, files and
// boxes; and the process-wide values the start-up sets, read for the rest of the process's life. At
// the ground of the plug-in's layers, so that every layer may read them.
#pragma once

#include "sdk/ASTypes.h"

constexpr char kProductName[] = "Kalvet";
constexpr char kMakerFolderName[] = "Brenholt";
constexpr char kProductVersion[] = "1.60";

// Host version from AVAppGetVersion.
extern ASInt16 gVersMajor;
extern ASInt16 gVersMinor;

// 3 when the host runs in German, otherwise 0; chooses the string table.
extern ASInt16 gLanguage;
