// File references of the Core Services stand-in: made from and turned back into POSIX paths.
#include "FSRefPath.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

bool setRefPath(FSRef* ref, const char* path) {
    size_t length = strlen(path);
    if (length >= sizeof ref->hidden)
        return false;
    memcpy(ref->hidden, path, length + 1);
    return true;
}

OSStatus FSPathMakeRefWithOptions(const UInt8* path, OptionBits options, FSRef* ref, Boolean* isDirectory) {
    if (path == nullptr || ref == nullptr)
        return paramErr;
    const char* text = reinterpret_cast<const char*>(path);
    struct stat status;
    if (text[0] == '\0')
        return fnfErr;
    if ((options & kFSPathMakeRefDoNotFollowLeafSymlink) != 0) {
        // The reference names the item at the path itself, a link (an alias file here) included.
        if (lstat(text, &status) != 0)
            return fnfErr;
        if (!setRefPath(ref, text))
            return paramErr;
    } else {
        // Every link on the way is followed, the last one too, as the system does: the reference names
        // the item finally reached, by its real path, as FSRefMakePath then gives it.
        char real[PATH_MAX];
        if (stat(text, &status) != 0 || realpath(text, real) == nullptr)
            return fnfErr;
        if (!setRefPath(ref, real))
            return paramErr;
    }
    if (isDirectory != nullptr)
        *isDirectory = S_ISDIR(status.st_mode);
    return noErr;
}

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
    return FSPathMakeRefWithOptions(path, kFSPathMakeRefDefaultOptions, ref, isDirectory);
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
