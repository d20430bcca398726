// The settings of a host as current as this test host can be: every table at its current version. Apart
// from the host itself, so that kalvet-host's command line can read them without loading it.
#include "Host.h"

namespace host {

HostSettings defaultHostSettings() {
    HostSettings settings;
#define KALVET_CURRENT_VERSION(suffix, hostName, leastVersion, currentVersion, operations)                   \
    settings.tableVersions[hostName] = currentVersion;
    KALVET_ALL_TABLES(KALVET_CURRENT_VERSION)
#undef KALVET_CURRENT_VERSION
    return settings;
}

} // namespace host
