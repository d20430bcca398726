#include "UserFolders.h"
#include "TestFiles.h"

#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>

#if defined(KALVET_PLATFORM_WIN)
#include <shlobj.h>
#include <windows.h>
#endif

namespace kalvet_test {

#if defined(KALVET_PLATFORM_WIN)

namespace {

// The known folder `id` of the Wine prefix, made when missing.
std::filesystem::path knownFolder(REFKNOWNFOLDERID id, const char* name) {
    PWSTR folder = nullptr;
    if (FAILED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &folder)))
        throw std::runtime_error(std::string("the Wine prefix has no ") + name + " folder");
    std::filesystem::path path(folder);
    CoTaskMemFree(folder);
    return path;
}

} // namespace

void useTestUserFolders() {}

std::filesystem::path testDocumentsFolder() {
    return knownFolder(FOLDERID_Documents, "Documents");
}

std::filesystem::path testAppSupportFolder() {
    return knownFolder(FOLDERID_LocalAppData, "LocalAppData");
}

#else

void useTestUserFolders() {
    // Made on the first call and removed again when the test process ends.
    static std::unique_ptr<TempFolder> home;
    if (home != nullptr)
        return;
    home = std::make_unique<TempFolder>();
    setenv("HOME", home->path().c_str(), 1);
    // The settings folder follows XDG_CONFIG_HOME when it is set: it must not be the real user's.
    unsetenv("XDG_CONFIG_HOME");
}

namespace {

// The folder `relative` in the temporary home, made when missing.
std::filesystem::path homeFolder(const std::filesystem::path& relative) {
    useTestUserFolders();
    std::filesystem::path folder = std::filesystem::path(getenv("HOME")) / relative;
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

std::filesystem::path testDocumentsFolder() {
    return homeFolder("Documents");
}

std::filesystem::path testAppSupportFolder() {
    return homeFolder(".config");
}

#endif

} // namespace kalvet_test
