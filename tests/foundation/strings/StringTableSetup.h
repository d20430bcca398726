// The string table of the plug-in this build made, loaded into the test program as the start-up loads
// it, so that MyStr's translate flag reads the real texts.
#pragma once

#include "sdk/ASTypes.h"

// Points the resource loader at the built plug-in, sets gLanguage to `language` and loads the table;
// false when no table was found.
bool useStringTable(ASInt16 language);
