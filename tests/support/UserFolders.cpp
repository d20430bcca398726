#include "UserFolders.h"

#include <stdexcept>
#include <stdlib.h>

#if defined(_WIN32)
#include <shlobj.h>
#include <windows.h>
#endif

namespace kalvet_test {

#if defined(_WIN32)

void useTestUserFolders() {}

std::filesystem::path testDocumentsFolder() {
    PWSTR folder = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &folder)))
        throw std::runtime_error("the Wine prefix has no Documents folder");
    std::filesystem::path path(folder);
    CoTaskMemFree(folder);
    return path;
}

#else

void useTestUserFolders() {
    // Removed again when the test process ends.
    static struct TemporaryHome {
        std::string path;
        ~TemporaryHome() {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
    } home;
    if (!home.path.empty())
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "kalvet-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary home");
    home.path = pattern;
    setenv("HOME", home.path.c_str(), 1);
}

std::filesystem::path testDocumentsFolder() {
    useTestUserFolders();
    std::filesystem::path documents = std::filesystem::path(getenv("HOME")) / "Documents";
    std::filesystem::create_directories(documents);
    return documents;
}

#endif

} // namespace kalvet_test
