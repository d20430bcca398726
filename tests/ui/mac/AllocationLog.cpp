// The wrappers the linker puts in place of myalloc and myfree (-Wl,--wrap with their C++ names,
// _Z7myallocmm and _Z6myfreePv), and the log they write to.
#include "AllocationLog.h"

#include <stdexcept>

namespace {
AllocationLog* gOpenLog = nullptr;
} // namespace

extern "C" void* __real__Z7myallocmm(size_t count, size_t size);
extern "C" void __real__Z6myfreePv(void* pointer);
extern "C" void* __wrap__Z7myallocmm(size_t count, size_t size);
extern "C" void __wrap__Z6myfreePv(void* pointer);

extern "C" void* __wrap__Z7myallocmm(size_t count, size_t size) {
    void* block = __real__Z7myallocmm(count, size);
    if (gOpenLog != nullptr && block != nullptr)
        gOpenLog->allocated(block, count * size);
    return block;
}

extern "C" void __wrap__Z6myfreePv(void* pointer) {
    if (gOpenLog != nullptr && pointer != nullptr)
        gOpenLog->freed(pointer);
    __real__Z6myfreePv(pointer);
}

AllocationLog::AllocationLog() {
    if (gOpenLog != nullptr)
        throw std::logic_error("one allocation log at a time");
    gOpenLog = this;
}

AllocationLog::~AllocationLog() {
    gOpenLog = nullptr;
}
