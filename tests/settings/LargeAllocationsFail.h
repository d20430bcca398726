// Memory running out, for real allocations: while a LargeAllocationsFail object lives, every request
// of malloc, calloc or realloc for `least` bytes or more made by code linked into this test program
// (the plug-in's code among it) gets null, as from a system with no memory left. The program is linked
// with the linker's --wrap for the three functions, so nothing in the plug-in is built differently.
#pragma once

#include <stddef.h>

class LargeAllocationsFail {
  public:
    explicit LargeAllocationsFail(size_t least = 1024);
    ~LargeAllocationsFail();
    LargeAllocationsFail(const LargeAllocationsFail&) = delete;
    LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;

    // Requests refused so far.
    size_t refused() const;
};
