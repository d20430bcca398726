// Zero-filled allocation for the blocks the plug-in's own functions hand out (resource copies, element
// texts); their receivers release them with myfree.
#pragma once

#include <stddef.h>

// count × size zero bytes, or null when no memory is left (also when count × size overflows).
void* myalloc(size_t count, size_t size);
// Releases a block from myalloc; null is accepted.
void myfree(void* pointer);
