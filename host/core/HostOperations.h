// The host's implementation of every operation in its tables, declared from the one list of
// sdk/HostTables.h so that each signature is exactly the one the plug-in calls.
#pragma once

#include "../../sdk/HostTables.h"

namespace host {
namespace ops {

#define KALVET_DECLARE_HOST_OPERATION(result, name, params, args, windowsSelector, macSelector)              \
    result ACCB1 name params;
#define KALVET_DECLARE_TABLE_OPERATIONS(suffix, hostName, leastVersion, currentVersion, operations)          \
    operations(KALVET_DECLARE_HOST_OPERATION)
KALVET_ALL_TABLES(KALVET_DECLARE_TABLE_OPERATIONS)
#undef KALVET_DECLARE_TABLE_OPERATIONS
#undef KALVET_DECLARE_HOST_OPERATION

} // namespace ops
} // namespace host
