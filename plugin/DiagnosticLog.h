// The place of the plug-in's diagnostic log: "Kalvet.txt" in the maker's folder "Brenholt" of the
// user's documents folder. Nothing writes to the log; every start only deletes an old one.
#pragma once

#include "sdk/ASTypes.h"

// With `level` 1 and no `folder` or `fileName`: deletes a log an earlier run left in the maker's folder
// of the user's documents folder, and that folder when nothing else is in it; no folder is made.
// `folder` and `fileName` name another folder (a full path, never removed) or file name (without
// extension) instead. Failures are passed over in silence.
void setupDump(ASInt32 level, const char* folder, const char* fileName);
