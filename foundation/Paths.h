// Path arithmetic on UTF-8 byte-string paths held in the caller's buffer of `size` bytes (kPathSize for
// the plug-in's paths). Building operations append in place; a result that would not fit is refused
// and the path is left as it was, never cut into another path.
#pragma once

#include <stddef.h>

constexpr size_t kPathSize = 512;

#if defined(KALVET_PLATFORM_WIN)
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Appends the separator unless `path` is empty or already ends with it, then `name`.
bool addPathComponent(char* path, size_t size, const char* name);
// Appends '.' and `extension`.
bool addPathExtension(char* path, size_t size, const char* extension);
// Overwrites the path from the last '.' of its last component on with `extension` (which carries its
// own dot, ".ini"), or appends it when that component has no '.'.
bool replaceExtension(char* path, size_t size, const char* extension);
// True when `path` ends with `suffix` (at most 63 bytes), ASCII letters compared without case.
bool pathEndsWith(const char* path, const char* suffix);
