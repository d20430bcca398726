// Path arithmetic on UTF-8 byte-string paths in the caller's buffer of `size` bytes. Every building
// operation first works out the length of its result and refuses one that would not fit, leaving the
// path as it was: a path cut short would name another file.
#include "foundation/Paths.h"

#include <string.h>

namespace {

// The length of `path`, or `size` when it has no NUL within its buffer.
size_t pathLength(const char* path, size_t size) {
    return strnlen(path, size);
}

// Writes `text` at `path + at` when the result, with its NUL, fits into the buffer of `size` bytes.
bool writeAt(char* path, size_t size, size_t at, const char* text) {
    size_t length = strlen(text);
    if (at + length >= size)
        return false;
    memcpy(path + at, text, length + 1);
    return true;
}

char lowerASCII(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Where the last component of `path` begins. The macOS build also takes classic paths, whose
// components are separated by ':': a path that does not begin with '/' is taken as one of those.
const char* lastComponent(const char* path) {
#if defined(KALVET_PLATFORM_MAC)
    const char separator = path[0] == '/' ? '/' : ':';
#else
    const char separator = kPathSeparator;
#endif
    const char* found = strrchr(path, separator);
    return found == nullptr ? path : found + 1;
}

} // namespace

bool addPathComponent(char* path, size_t size, const char* name) {
    if (path == nullptr || name == nullptr || size == 0)
        return false;
    size_t length = pathLength(path, size);
    bool needsSeparator = length > 0 && path[length - 1] != kPathSeparator;
    size_t at = length + (needsSeparator ? 1 : 0);
    if (length == size || at + strlen(name) >= size)
        return false;
    if (needsSeparator)
        path[length] = kPathSeparator;
    return writeAt(path, size, at, name);
}

bool addPathExtension(char* path, size_t size, const char* extension) {
    if (path == nullptr || extension == nullptr || size == 0)
        return false;
    size_t length = pathLength(path, size);
    if (length == size || length + 1 + strlen(extension) >= size)
        return false;
    path[length] = '.';
    return writeAt(path, size, length + 1, extension);
}

bool replaceExtension(char* path, size_t size, const char* extension) {
    if (path == nullptr || extension == nullptr || size == 0)
        return false;
    size_t length = pathLength(path, size);
    if (length == size)
        return false;
    const char* dot = strrchr(lastComponent(path), '.');
    return writeAt(path, size, dot == nullptr ? length : size_t(dot - path), extension);
}

bool pathEndsWith(const char* path, const char* suffix) {
    if (path == nullptr || suffix == nullptr)
        return false;
    size_t length = strlen(path);
    size_t suffixLength = strlen(suffix);
    if (suffixLength > length)
        return false;
    const char* tail = path + length - suffixLength;
    for (size_t i = 0; i < suffixLength; i++) {
        if (lowerASCII(tail[i]) != lowerASCII(suffix[i]))
            return false;
    }
    return true;
}
