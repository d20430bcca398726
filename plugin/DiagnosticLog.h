// The place of the plug-in's diagnostic log: "Kalvet.txt" in the maker's folder "Brenholt" of the
// user's documents folder. Nothing writes to the log; every start only prepares its place.
#pragma once

#include "sdk/ASTypes.h"

// With `level` 1 and no `folder` or `fileName`: makes sure the maker's folder exists in the user's
// documents folder and deletes a log an earlier run left there. `folder` and `fileName` name another
// folder (a full path) or file name (without extension) instead. Failures are passed over in silence.
void setupDump(ASInt32 level, const char* folder, const char* fileName);
