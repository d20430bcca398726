// The Windows half of the string tables, the resource loader: resources of the plug-in's own module
// (gModuleInstance), found by name and type, which Windows matches without case.
#include "foundation/MyAlloc.h"
#include "foundation/win/ModuleHandles.h"
#include "resources/StringTable.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

char* getResourceData(const char* name, const char* suffix, const char* type) {
    if (name == nullptr || type == nullptr)
        return nullptr;
    // A name that does not fit is refused: cut, it could name another resource.
    char resourceName[256] = {0};
    int needed = snprintf(resourceName, sizeof resourceName, "%s%s", name, suffix != nullptr ? suffix : "");
    if (needed < 0 || static_cast<size_t>(needed) >= sizeof resourceName)
        return nullptr;

    HRSRC found = FindResourceA(gModuleInstance, resourceName, type);
    if (found == nullptr)
        return nullptr;
    HGLOBAL loaded = LoadResource(gModuleInstance, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return nullptr;
    DWORD size = SizeofResource(gModuleInstance, found);
    // Two spare zero bytes end the copy, so it can be read as text.
    char* copy = static_cast<char*>(myalloc(static_cast<size_t>(size) + 2, 1));
    if (copy != nullptr)
        memcpy(copy, bytes, size);
    return copy;
}
