// File references of the Core Services stand-in: made from and turned back into POSIX paths.
#include "FSRefPath.h"

#include <string.h>
#include <sys/stat.h>

bool setRefPath(FSRef* ref, const char* path) {
    size_t length = strlen(path);
    if (length >= sizeof ref->hidden)
        return false;
    memcpy(ref->hidden, path, length + 1);
    return true;
}

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
    if (path == nullptr || ref == nullptr)
        return paramErr;
    const char* text = reinterpret_cast<const char*>(path);
    // lstat: a symbolic link plays an alias file, so the reference names the link, not its target.
    struct stat status;
    if (text[0] == '\0' || lstat(text, &status) != 0)
        return fnfErr;
    if (!setRefPath(ref, text))
        return paramErr;
    if (isDirectory != nullptr)
        *isDirectory = S_ISDIR(status.st_mode);
    return noErr;
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 pathBufferSize) {
    if (ref == nullptr || path == nullptr)
        return paramErr;
    size_t length = strnlen(refPath(ref), sizeof ref->hidden);
    if (length == sizeof ref->hidden || length >= pathBufferSize)
        return paramErr;
    memcpy(path, ref->hidden, length + 1);
    return noErr;
}
