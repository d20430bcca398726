#include "MyAlloc.h"

#include <cstdlib>

void* myalloc(size_t count, size_t size) {
    if (count == 0 || size == 0)
        return std::calloc(1, 1);
    return std::calloc(count, size); // calloc refuses a product that overflows
}

void myfree(void* pointer) {
    std::free(pointer);
}
