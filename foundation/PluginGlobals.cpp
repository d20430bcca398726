// The process-wide values of foundation/PluginGlobals.h, zero until the start-up sets them.
#include "foundation/PluginGlobals.h"

ASInt16 gVersMajor = 0;
ASInt16 gVersMinor = 0;
ASInt16 gLanguage = 0;
