// Special folders of the Core Services stand-in, where Linux keeps them (the XDG base directories):
//   Application Support: $XDG_CONFIG_HOME, or $HOME/.config when it is unset, empty or not absolute;
//   Documents: XDG_DOCUMENTS_DIR of the user's user-dirs.dirs (as xdg-user-dirs writes it), or
//   $HOME/Documents without one.
// Earlier builds put both under $HOME laid out as on a Mac. What $HOME/Library/Application Support
// holds is taken over into the new folder the first time that folder is asked for, so settings saved
// there are not lost; an item the new folder already has stays where it was.
// The environment and user-dirs.dirs are read at every call, so a test or the test host can move the
// user's folders elsewhere.
#include "FSRefPath.h"

#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool exists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// $HOME without trailing slashes; empty when it is missing or not absolute.
std::string homeFolder() {
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return {};
    std::string path = home;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// $XDG_CONFIG_HOME when it is an absolute path (the base directories ignore a relative one), else
// $HOME/.config.
std::string configFolder(const std::string& home) {
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        std::string path = config;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }
    return home + "/.config";
}

// XDG_DOCUMENTS_DIR as user-dirs.dirs gives it: a line XDG_DOCUMENTS_DIR="$HOME/Papers" or
// XDG_DOCUMENTS_DIR="/absolute/path", in double quotes, with \ escaping the next character. Empty when
// the file or the line is missing or the value is neither form; the last such line counts, as it does
// when a shell reads the file.
std::string documentsFromUserDirs(const std::string& home) {
    FILE* file = fopen((configFolder(home) + "/user-dirs.dirs").c_str(), "r");
    if (file == nullptr)
        return {};
    std::string found;
    static const char kKey[] = "XDG_DOCUMENTS_DIR";
    char line[4096];
    while (fgets(line, sizeof line, file) != nullptr) {
        const char* at = line;
        while (*at == ' ' || *at == '\t')
            ++at;
        if (strncmp(at, kKey, sizeof kKey - 1) != 0)
            continue;
        at += sizeof kKey - 1;
        while (*at == ' ' || *at == '\t')
            ++at;
        if (*at++ != '=')
            continue;
        while (*at == ' ' || *at == '\t')
            ++at;
        if (*at++ != '"')
            continue;
        std::string value;
        if (strncmp(at, "$HOME", 5) == 0 && (at[5] == '/' || at[5] == '"')) {
            value = home;
            at += 5;
        } else if (*at != '/') {
            continue;
        }
        bool closed = false;
        for (; *at != '\0' && *at != '\n'; ++at) {
            if (*at == '\\' && at[1] != '\0' && at[1] != '\n') {
                value += *++at;
            } else if (*at == '"') {
                closed = true;
                break;
            } else {
                value += *at;
            }
        }
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        if (closed && !value.empty())
            found = value;
    }
    fclose(file);
    return found;
}

// Makes each missing folder of the absolute `path` in turn, as the Folder Manager does for a new user.
bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (!(mkdir(folder.c_str(), 0777) == 0 || (errno == EEXIST && isFolder(folder))))
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// Moves what the folder `from` holds into the folder `to`: an item `to` lacks is renamed into it; a
// folder both have is merged in the same way, `depth` levels down at most; an item both have stays
// where it is, so nothing is overwritten and nothing lost. A folder emptied so is removed.
void moveContents(const std::string& from, const std::string& to, int depth) {
    DIR* entries = opendir(from.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = readdir(entries)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        const std::string source = from + "/" + entry->d_name;
        const std::string target = to + "/" + entry->d_name;
        if (!exists(target))
            (void)rename(source.c_str(), target.c_str());
        else if (depth > 0 && isFolder(source) && isFolder(target))
            moveContents(source, target, depth - 1);
    }
    closedir(entries);
    (void)rmdir(from.c_str()); // only when it is empty now
}

// Takes over what the earlier builds' $HOME/Library/Application Support holds into `folder`, the
// folder that replaces it, making `folder` when there is something to take over.
void takeOverEarlierAppSupport(const std::string& home, const std::string& folder) {
    const std::string library = home + "/Library";
    const std::string earlier = library + "/Application Support";
    struct stat old, current;
    if (lstat(earlier.c_str(), &old) != 0 || !S_ISDIR(old.st_mode))
        return;
    if (stat(folder.c_str(), &current) == 0 && current.st_dev == old.st_dev && current.st_ino == old.st_ino)
        return; // XDG_CONFIG_HOME names the earlier folder itself
    if (!makeFolders(folder))
        return;
    moveContents(earlier, folder, 8);
    (void)rmdir(library.c_str()); // only when nothing else is in it
}

} // namespace

OSErr FSFindFolder(FSVolumeRefNum vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef) {
    if (vRefNum != kUserDomain || foundRef == nullptr ||
        (folderType != kDocumentsFolderType && folderType != kApplicationSupportFolderType))
        return paramErr;
    const std::string home = homeFolder();
    if (home.empty())
        return dirNFErr;
    std::string path;
    if (folderType == kApplicationSupportFolderType) {
        path = configFolder(home);
        takeOverEarlierAppSupport(home, path);
    } else {
        path = documentsFromUserDirs(home);
        if (path.empty())
            path = home + "/Documents";
    }
    if (path.size() >= sizeof foundRef->hidden)
        return paramErr;
    if (!isFolder(path) && !(createFolder && makeFolders(path)))
        return createFolder ? dirNFErr : fnfErr;
    setRefPath(foundRef, path.c_str());
    return noErr;
}
