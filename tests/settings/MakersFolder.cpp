#include "SettingsTestSupport.h"

#include "tests/support/UserFolders.h"

#if defined(_WIN32)
#include <shlobj.h>
#include <windows.h>
#else
#include <filesystem>
#include <stdlib.h>
#endif

namespace settings_test {

std::string makersFolder() {
#if defined(_WIN32)
    PWSTR folder = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder)))
        return "";
    char utf8[1024];
    int written = WideCharToMultiByte(CP_UTF8, 0, folder, -1, utf8, sizeof utf8, nullptr, nullptr);
    CoTaskMemFree(folder);
    return written > 0 ? joinPath(utf8, "Brenholt") : "";
#else
    kalvet_test::useTestUserFolders();
    std::string applicationSupport = std::string(getenv("HOME")) + "/Library/Application Support";
    std::filesystem::create_directories(applicationSupport);
    return joinPath(applicationSupport, "Brenholt");
#endif
}

} // namespace settings_test
