// Special folders of the Core Services stand-in: the user domain's folders under $HOME, laid out as on
// a Mac. HOME is read at every call, so a test or the test host can move the user's home elsewhere.
#include "FSRefPath.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

namespace {

// The folder's place below the home folder, or null for a type the stand-in does not know.
const char* userFolderBelowHome(OSType folderType) {
    switch (folderType) {
    case kDocumentsFolderType:
        return "Documents";
    case kApplicationSupportFolderType:
        return "Library/Application Support";
    default:
        return nullptr;
    }
}

bool isFolder(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes each missing folder of the absolute `path` in turn, as the Folder Manager does for a new user.
bool makeFolders(char* path) {
    for (char* slash = strchr(path + 1, '/');; slash = strchr(slash + 1, '/')) {
        if (slash != nullptr)
            *slash = '\0';
        bool made = mkdir(path, 0777) == 0 || (errno == EEXIST && isFolder(path));
        if (slash != nullptr)
            *slash = '/';
        if (!made)
            return false;
        if (slash == nullptr)
            return true;
    }
}

} // namespace

OSErr FSFindFolder(FSVolumeRefNum vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef) {
    const char* below = userFolderBelowHome(folderType);
    if (vRefNum != kUserDomain || below == nullptr || foundRef == nullptr)
        return paramErr;
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return dirNFErr;
    char path[sizeof foundRef->hidden];
    size_t homeLength = strlen(home);
    while (homeLength > 1 && home[homeLength - 1] == '/')
        homeLength--;
    if (homeLength + 1 + strlen(below) >= sizeof path)
        return paramErr;
    memcpy(path, home, homeLength);
    path[homeLength] = '/';
    strcpy(path + homeLength + 1, below);
    if (!isFolder(path) && !(createFolder && makeFolders(path)))
        return createFolder ? dirNFErr : fnfErr;
    setRefPath(foundRef, path);
    return noErr;
}
