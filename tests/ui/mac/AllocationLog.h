// The blocks the plug-in's myalloc hands out and its myfree takes back while a log is open. The test
// program is linked with the linker's --wrap for both functions, so every call the plug-in's code makes
// passes through here on its way to the real one; nothing in the plug-in is built differently for it.
#pragma once

#include <stddef.h>

#include <map>

class AllocationLog {
  public:
    AllocationLog();
    ~AllocationLog();
    AllocationLog(const AllocationLog&) = delete;
    AllocationLog& operator=(const AllocationLog&) = delete;

    // Blocks from myalloc since the log opened that myfree has not taken back, with their sizes.
    const std::map<void*, size_t>& outstanding() const { return mOutstanding; }

    void allocated(void* block, size_t size) { mOutstanding[block] = size; }
    void freed(void* block) { mOutstanding.erase(block); }

  private:
    std::map<void*, size_t> mOutstanding;
};
