/*
 * Records host operations while enabled and lists their names, filtered by prefix.
 */
#include "Trace.h"

namespace host {

void Trace::add(const char* operation, std::string detail) {
    if (mEnabled)
        mEntries.push_back(TraceEntry{operation, std::move(detail)});
}

std::vector<std::string> Trace::operations(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const TraceEntry& entry : mEntries)
        if (entry.operation.compare(0, prefix.size(), prefix) == 0)
            names.push_back(entry.operation);
    return names;
}

} // namespace host
