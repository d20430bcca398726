// The host tables this plug-in imports and the least version of each (every entry is required), and
// the handles the set-up glue fills: one pointer per table and the plug-in's extension handle.
#include "PISetup.h"

#define KALVET_DEFINE_TABLE_VARIABLE(suffix, hostName, leastVersion, currentVersion, operations)             \
    HFT g##suffix##HFT = nullptr;
KALVET_ALL_TABLES(KALVET_DEFINE_TABLE_VARIABLE)
#undef KALVET_DEFINE_TABLE_VARIABLE

ExtensionID gExtensionID = nullptr;

#define KALVET_IMPORT(suffix, hostName, leastVersion, currentVersion, operations)                            \
    {hostName, &g##suffix##HFT, leastVersion},
extern "C" const PIImport gPIImports[] = {KALVET_ALL_TABLES(KALVET_IMPORT){nullptr, nullptr, 0}};
#undef KALVET_IMPORT
