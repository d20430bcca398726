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
        if (std::strlen(folder) >= kPathSize)
            return;
        std::strcpy(path, folder);
    } else if (!getDocumentsFolder(path) || !addPathComponent(path, sizeof path, kMakerFolderName)) {
        return;
    }
    // Nothing writes the log, so no folder is made for it: a start-up leaves the user's documents as it
    // found them, but for an old log.
    char log[kPathSize] = {0};
    std::strcpy(log, path);
    if (!addPathComponent(log, sizeof log, fileName != nullptr ? fileName : kProductName) ||
        !addPathExtension(log, sizeof log, "txt"))
        return;
    removeFile(log);
    // The maker's folder that earlier runs made for the log goes too, once nothing is left in it.
    if (folder == nullptr)
        removeEmptyDir(path);
}
