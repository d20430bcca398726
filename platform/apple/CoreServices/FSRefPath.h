// Inside the Core Services stand-in: an FSRef carries the POSIX path of its item.
#pragma once

#include <CoreServices/CoreServices.h>

// The path an FSRef carries.
inline const char* refPath(const FSRef* ref) {
    return reinterpret_cast<const char*>(ref->hidden);
}

// Makes `ref` carry `path`; false, with `ref` untouched, when the path does not fit.
bool setRefPath(FSRef* ref, const char* path);
