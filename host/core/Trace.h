// The call trace: every host operation the plug-in calls, in order, with a short description of its
// arguments. Tests read it to check what the plug-in asked of the host. It can be switched off for large
// documents, where recording one line per call would cost more than the work itself.
#pragma once

#include <string>
#include <vector>

namespace host {

struct TraceEntry {
    std::string operation;
    std::string detail;
};

class Trace {
  public:
    bool enabled() const { return mEnabled; }
    void setEnabled(bool on) { mEnabled = on; }
    void add(const char* operation, std::string detail = std::string());
    void clear() { mEntries.clear(); }
    const std::vector<TraceEntry>& entries() const { return mEntries; }
    // The operations alone, in order; optionally only those whose name starts with `prefix`.
    std::vector<std::string> operations(const std::string& prefix = std::string()) const;

  private:
    bool mEnabled = true;
    std::vector<TraceEntry> mEntries;
};

} // namespace host
