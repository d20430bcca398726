// Alias resolution of the Core Services stand-in: a symbolic link stands in for a Finder alias file.
#include "FSRefPath.h"

#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed at most in one resolution, as the system allows in one path.
constexpr int kMaxAliasChain = 40;

// The target of the link at `path` into `target` (`size` bytes), made absolute against the link's
// folder when the link holds a relative path; false when it cannot be read or does not fit.
bool linkTarget(const char* path, char* target, size_t size) {
    char stored[PATH_MAX];
    ssize_t length = readlink(path, stored, sizeof stored - 1);
    if (length <= 0)
        return false;
    stored[length] = '\0';
    size_t folderLength = 0;
    if (stored[0] != '/') {
        const char* slash = strrchr(path, '/');
        folderLength = slash == nullptr ? 0 : size_t(slash - path) + 1;
    }
    if (folderLength + size_t(length) >= size)
        return false;
    memcpy(target, path, folderLength);
    memcpy(target + folderLength, stored, size_t(length) + 1);
    return true;
}

} // namespace

OSErr FSResolveAliasFile(FSRef* theRef, Boolean resolveAliasChains, Boolean* targetIsFolder,
                         Boolean* wasAliased) {
    if (theRef == nullptr || targetIsFolder == nullptr || wasAliased == nullptr)
        return paramErr;
    char path[sizeof theRef->hidden];
    strcpy(path, refPath(theRef));
    struct stat status;
    if (lstat(path, &status) != 0)
        return fnfErr;
    *wasAliased = S_ISLNK(status.st_mode);
    for (int step = 0; S_ISLNK(status.st_mode); step++) {
        if (step == kMaxAliasChain)
            return fnfErr;
        char target[sizeof path];
        if (!linkTarget(path, target, sizeof target))
            return paramErr;
        if (lstat(target, &status) != 0)
            return fnfErr;
        strcpy(path, target);
        if (!resolveAliasChains)
            break;
    }
    setRefPath(theRef, path);
    *targetIsFolder = S_ISDIR(status.st_mode);
    return noErr;
}
