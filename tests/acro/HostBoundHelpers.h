// Runs the plug-in's host call helpers in the test process against a real host: the table pointers the
// set-up glue would fill are bound straight to the host's tables.
#pragma once

#include "host/core/Host.h"
#include "sdk/PISetup.h"

namespace kalvet_test {

inline void bindPluginTables(host::Host& hostApp) {
    for (const PIImport* import = gPIImports; import->tableName != nullptr; ++import)
        *import->table = hostApp.tableFor(import->tableName, import->leastVersion);
    gExtensionID = reinterpret_cast<ExtensionID>(&hostApp.extension());
}

} // namespace kalvet_test
