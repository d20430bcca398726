// Fills each table the host offers: every operation at its selector for this platform.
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

std::vector<HFTEntry> emptyTable() {
    return std::vector<HFTEntry>(1, nullptr);
}

} // namespace

#define KALVET_TABLE_ENTRY(result, name, params, args, windowsSelector, macSelector)                         \
    {name##SEL, reinterpret_cast<HFTEntry>(&ops::name)},

void Host::buildTables() {
    // Tables without operations yet still exist, so that they can be offered at a version.
#define KALVET_EMPTY_TABLE(suffix, hostName, list) mTables[hostName] = emptyTable();
    KALVET_ALL_TABLES(KALVET_EMPTY_TABLE)
#undef KALVET_EMPTY_TABLE

    const std::pair<int, HFTEntry> core[] = {KALVET_CORE_OPS(KALVET_TABLE_ENTRY)};
    const std::pair<int, HFTEntry> acroSupport[] = {KALVET_ACROSUPPORT_OPS(KALVET_TABLE_ENTRY)};
    const std::pair<int, HFTEntry> cos[] = {KALVET_COS_OPS(KALVET_TABLE_ENTRY)};
    const std::pair<int, HFTEntry> pdModel[] = {KALVET_PDMODEL_OPS(KALVET_TABLE_ENTRY)};
    const std::pair<int, HFTEntry> acroView[] = {KALVET_ACROVIEW_OPS(KALVET_TABLE_ENTRY)};
    mTables["Core"] = makeTable(core);
    mTables["AcroSupport"] = makeTable(acroSupport);
    mTables["Cos"] = makeTable(cos);
    mTables["PDModel"] = makeTable(pdModel);
    mTables["AcroView"] = makeTable(acroView);
}

} // namespace host
