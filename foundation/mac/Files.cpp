// Files and special folders of the macOS build. File calls take POSIX paths; a path that does not
// begin with '/' is a classic colon-separated path and is turned into the POSIX path of the same item
// first (MyStr::getPath). Special folders and aliases go through Core Services.
#include "foundation/Files.h"

#include "foundation/MyStr.h"
#include "foundation/Paths.h"

#include <CoreServices/CoreServices.h>

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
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
    MyStr(path, false).getPath(posix, kPathSize);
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

// Names tried for a new file beside the settings file: '~' and two of these, as many as there are.
constexpr char kNameLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr unsigned kNameLetterCount = sizeof kNameLetters - 1;
constexpr unsigned kTemporaryNames = kNameLetterCount * kNameLetterCount;

// The file that `path` finally names, into `target` (kPathSize bytes): `path` itself, or for a
// symbolic link the file it leads to. False for a link whose file is missing, or whose path does not
// fit: such a link is written through in place.
bool finalTarget(const char* path, char* target) {
    struct stat status;
    if (lstat(path, &status) != 0 || !S_ISLNK(status.st_mode)) {
        memcpy(target, path, strlen(path) + 1);
        return true;
    }
    char resolved[PATH_MAX];
    if (realpath(path, resolved) == nullptr || strlen(resolved) >= kPathSize)
        return false;
    memcpy(target, resolved, strlen(resolved) + 1);
    return true;
}

// The name of new file number `attempt` beside `path`, into `temporary` (kPathSize bytes): `path`
// with its last three bytes (whole characters) replaced by '~' and two letters, so that it fits
// wherever `path` does; a name of less than four bytes gets the three bytes appended. False when it
// does not fit.
bool temporaryBeside(const char* path, unsigned attempt, char* temporary) {
    size_t length = strlen(path);
    const char* slash = strrchr(path, '/');
    size_t leaf = slash != nullptr ? size_t(slash - path) + 1 : 0;
    size_t cut = length;
    if (length - leaf >= 4) {
        cut = wholeCharactersLength(path, length - 3);
        if (cut < leaf)
            cut = leaf;
    }
    if (cut + 3 >= kPathSize)
        return false;
    memcpy(temporary, path, cut);
    temporary[cut] = '~';
    temporary[cut + 1] = kNameLetters[(attempt / kNameLetterCount) % kNameLetterCount];
    temporary[cut + 2] = kNameLetters[attempt % kNameLetterCount];
    temporary[cut + 3] = '\0';
    return true;
}

// Writes all `count` bytes to `file` from its start, sets its end there and flushes it to the disk.
bool writeAll(int file, const char* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t written = write(file, bytes + done, count - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return ftruncate(file, off_t(count)) == 0 && fsync(file) == 0;
}

// Writes and closes `file`; false when a write, the flush or the close failed.
bool writeAndClose(int file, const char* bytes, size_t count) {
    bool written = writeAll(file, bytes, count);
    return close(file) == 0 && written;
}

// Makes a new file beside `path` (which `existing` describes, when it exists) with its permissions
// and owner; its descriptor, with its name in `temporary`. -1, with errno, when none can be made.
int makeTemporaryBeside(const char* path, const struct stat* existing, char* temporary) {
    unsigned first = unsigned(getpid()) % kTemporaryNames;
    for (unsigned i = 0; i < kTemporaryNames; i++) {
        if (!temporaryBeside(path, first + i, temporary)) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int file =
            open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existing != nullptr ? 0600 : 0666);
        if (file < 0 && errno == EEXIST)
            continue;
        if (file >= 0 && existing != nullptr) {
            // The owner is kept where the system lets us; the permissions always.
            if (existing->st_uid != geteuid() || existing->st_gid != getegid())
                (void)!fchown(file, existing->st_uid, existing->st_gid);
            if (fchmod(file, existing->st_mode & 07777) != 0) {
                close(file);
                unlink(temporary);
                return -1;
            }
        }
        return file;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool writeWholeFile(const char* path, const char* bytes, size_t count) {
    char posix[kPathSize];
    if (bytes == nullptr || !posixPath(path, posix))
        return false;
    char target[kPathSize];
    bool throughLink = !finalTarget(posix, target);
    const char* file = throughLink ? posix : target;

    // A file there must take writing, as opening it for writing would find.
    struct stat existing;
    bool exists = stat(file, &existing) == 0;
    if (exists) {
        int probe = open(file, O_WRONLY | O_CLOEXEC);
        if (probe < 0)
            return false;
        close(probe);
    }

    char temporary[kPathSize];
    int made = throughLink ? -1 : makeTemporaryBeside(file, exists ? &existing : nullptr, temporary);
    if (made >= 0) {
        if (writeAndClose(made, bytes, count) && rename(temporary, file) == 0)
            return true;
        unlink(temporary);
        return false;
    }
    // No new file could be made there (a folder that takes no new files, no free name) or a link whose
    // file is missing or too long to name: the file is written in place. A full disk is not such a
    // case: writing in place there could leave the file half written.
    bool noNewFile = errno == EACCES || errno == EPERM || errno == ENAMETOOLONG || errno == EEXIST;
    if (!throughLink && !noNewFile)
        return false;
    int inPlace = open(file, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    return inPlace >= 0 && writeAndClose(inPlace, bytes, count);
}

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
    // FSPathMakeRef has already followed a symbolic link at the end of the path; FSResolveAliasFile
    // follows an alias file. Either way the reference names the target, whose path replaces the given
    // one when it is another.
    if (FSPathMakeRef(reinterpret_cast<const UInt8*>(posix), &ref, nullptr) != noErr ||
        FSResolveAliasFile(&ref, true, &isFolder, &wasAliased) != noErr ||
        FSRefMakePath(&ref, target, sizeof target) != noErr ||
        strcmp(reinterpret_cast<char*>(target), posix) == 0)
        return;
    memcpy(path, target, strlen(reinterpret_cast<char*>(target)) + 1);
}

bool getDocumentsFolder(char* path) {
    return userFolder(kDocumentsFolderType, path);
}

bool getAppSupportFolder(char* path) {
    return userFolder(kApplicationSupportFolderType, path);
}
