// Files and special folders of the macOS build. File calls take POSIX paths; a path that does not
// begin with '/' is a classic colon-separated path and is turned into the POSIX path of the same item
// first (MyStr::getPath). Special folders and aliases go through Core Services.
#include "foundation/Files.h"

#include "foundation/MyStr.h"
#include "foundation/Paths.h"

#include <CoreServices/CoreServices.h>

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// `path` as a POSIX path into `posix` (kPathSize bytes); false for an empty path or one that has none.
bool posixPath(const char* path, char* posix) {
    if (path == nullptr || path[0] == '\0')
        return false;
    if (path[0] == '/') {
        size_t length = strnlen(path, kPathSize);
        if (length == kPathSize)
            return false;
        memcpy(posix, path, length + 1);
        return true;
    }
    posix[0] = '\0';
    MyStr(path, false).getPath(posix);
    return posix[0] == '/';
}

// The user domain's special folder `type`, made when missing (as on a new account), into `path`;
// `path` is left as it was when the folder cannot be found or its path does not fit.
bool userFolder(OSType type, char* path) {
    if (path == nullptr)
        return false;
    FSRef folder;
    UInt8 found[kPathSize];
    if (FSFindFolder(kUserDomain, type, kCreateFolder, &folder) != noErr ||
        FSRefMakePath(&folder, found, sizeof found) != noErr)
        return false;
    memcpy(path, found, strlen(reinterpret_cast<char*>(found)) + 1);
    return true;
}

} // namespace

bool fileExists(const char* path) {
    char posix[kPathSize];
    struct stat status;
    return posixPath(path, posix) && stat(posix, &status) == 0;
}

bool removeFile(const char* path) {
    char posix[kPathSize];
    if (!fileExists(path))
        return true;
    return posixPath(path, posix) && unlink(posix) == 0;
}

bool makeDir(const char* path) {
    char posix[kPathSize];
    if (fileExists(path))
        return true;
    return posixPath(path, posix) && mkdir(posix, 0777) == 0;
}

FILE* fopen2(const char* path, const char* mode) {
    char posix[kPathSize];
    if (mode == nullptr || !posixPath(path, posix))
        return nullptr;
    return fopen(posix, mode);
}

void resolveAlias(char* path) {
    char posix[kPathSize];
    if (!posixPath(path, posix))
        return;
    FSRef ref;
    Boolean isFolder = false;
    Boolean wasAliased = false;
    UInt8 target[kPathSize];
    if (FSPathMakeRef(reinterpret_cast<const UInt8*>(posix), &ref, nullptr) != noErr ||
        FSResolveAliasFile(&ref, true, &isFolder, &wasAliased) != noErr || !wasAliased ||
        FSRefMakePath(&ref, target, sizeof target) != noErr)
        return;
    memcpy(path, target, strlen(reinterpret_cast<char*>(target)) + 1);
}

bool getDocumentsFolder(char* path) {
    return userFolder(kDocumentsFolderType, path);
}

bool getAppSupportFolder(char* path) {
    return userFolder(kApplicationSupportFolderType, path);
}
