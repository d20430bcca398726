// The wrappers the linker puts in place of malloc, calloc and realloc (-Wl,--wrap), and the limit they
// apply while a LargeAllocationsFail object lives.
#include "LargeAllocationsFail.h"

#include <stdexcept>

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void* __wrap_malloc(size_t size);
void* __wrap_calloc(size_t count, size_t size);
void* __wrap_realloc(void* block, size_t size);
}

namespace {

// 0: no limit.
size_t gLeast = 0;
size_t gRefused = 0;

bool refuse(size_t count, size_t size) {
    if (gLeast == 0 || (size != 0 && count > ~size_t(0) / size) || count * size < gLeast)
        return false;
    gRefused++;
    return true;
}

} // namespace

extern "C" void* __wrap_malloc(size_t size) {
    return refuse(1, size) ? nullptr : __real_malloc(size);
}

extern "C" void* __wrap_calloc(size_t count, size_t size) {
    return refuse(count, size) ? nullptr : __real_calloc(count, size);
}

extern "C" void* __wrap_realloc(void* block, size_t size) {
    return refuse(1, size) ? nullptr : __real_realloc(block, size);
}

LargeAllocationsFail::LargeAllocationsFail(size_t least) {
    if (gLeast != 0)
        throw std::logic_error("one allocation limit at a time");
    gLeast = least;
    gRefused = 0;
}

LargeAllocationsFail::~LargeAllocationsFail() {
    gLeast = 0;
}

size_t LargeAllocationsFail::refused() const {
    return gRefused;
}
