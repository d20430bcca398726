/*
 * Snapshots the subfolders of the user's documents folder, found through the Carbon folder
 * manager, and on destruction removes each new subfolder that is still empty.
 */
#include "DocumentsTidy.h"

#include <CoreServices/CoreServices.h>

#include <filesystem>
#include <system_error>

namespace cli {

namespace {

namespace fs = std::filesystem;

// The user's documents folder as the plug-in finds it, or "" when there is none.
std::string documentsFolder() {
    FSRef ref;
    UInt8 path[1024];
    if (FSFindFolder(kUserDomain, kDocumentsFolderType, false, &ref) != noErr ||
        FSRefMakePath(&ref, path, sizeof path) != noErr)
        return std::string();
    return reinterpret_cast<const char*>(path);
}

std::set<std::string> foldersIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    // Any listing error ends the scan early with the names found so far; links to folders are left
    // out.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            names.insert(it->path().filename().string());
    return names;
}

} // namespace

void DocumentsTidy::noteFolders() {
    // Only the first call that finds the folder takes the snapshot.
    if (!mDocuments.empty())
        return;
    mDocuments = documentsFolder();
    if (!mDocuments.empty())
        mBefore = foldersIn(mDocuments);
}

DocumentsTidy::~DocumentsTidy() {
    if (mDocuments.empty())
        return;
    for (const std::string& name : foldersIn(mDocuments))
        if (mBefore.count(name) == 0) {
            std::error_code error;
            const fs::path folder = fs::path(mDocuments) / name;
            if (fs::is_empty(folder, error) && !error)
                fs::remove(folder, error); // only an empty folder goes
        }
}

} // namespace cli
