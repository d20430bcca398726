// Fills each table the host offers, every operation at its selector for this platform, and the versions
// a default host offers them at: all from the one list in sdk/HostTables.h.
#include "Host.h"
#include "HostOperations.h"

#include <algorithm>

namespace host {

namespace {

// Selectors start at 1, as in the host; entry 0 stays empty.
template <size_t N> std::vector<HFTEntry> makeTable(const std::pair<int, HFTEntry> (&entries)[N]) {
    int size = 1;
    for (const auto& entry : entries)
        size = std::max(size, entry.first + 1);
    std::vector<HFTEntry> table(static_cast<size_t>(size), nullptr);
    for (const auto& entry : entries)
        table[static_cast<size_t>(entry.first)] = entry.second;
    return table;
}

} // namespace

void Host::buildTables() {
    // Every table exists, also one without operations yet, so that it can be offered at a version.
#define KALVET_TABLE_ENTRY(result, name, params, args, windowsSelector, macSelector)                         \
    {name##SEL, reinterpret_cast<HFTEntry>(&ops::name)},
#define KALVET_BUILD_TABLE(suffix, hostName, leastVersion, currentVersion, operations)                       \
    {                                                                                                        \
        const std::pair<int, HFTEntry> entries[] = {operations(KALVET_TABLE_ENTRY){0, nullptr}};             \
        mTables[hostName] = makeTable(entries);                                                              \
    }
    KALVET_ALL_TABLES(KALVET_BUILD_TABLE)
#undef KALVET_BUILD_TABLE
#undef KALVET_TABLE_ENTRY
}

} // namespace host
