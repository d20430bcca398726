/*
 * Prepares the log file's place by building a path from `folder`, or else the documents folder
 * plus the maker folder, creating that folder, adding the file name with "txt", and deleting any
 * file there.
 */
#include "DiagnosticLog.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/PluginGlobals.h"

#include <cstring>

void setupDump(ASInt32 level, const char* folder, const char* fileName) {
    if (level < 1)
        return;
    char path[kPathSize] = {0};
    if (folder != nullptr) {
        // A folder this long leaves no room for its NUL in the path buffer.
        if (std::strlen(folder) >= kPathSize)
            return;
        std::strcpy(path, folder);
    } else if (!getDocumentsFolder(path) || !addPathComponent(path, sizeof path, kMakerFolderName)) {
        return;
    }
    makeDir(path);
    if (!addPathComponent(path, sizeof path, fileName != nullptr ? fileName : kProductName) ||
        !addPathExtension(path, sizeof path, "txt"))
        return;
    removeFile(path);
}
