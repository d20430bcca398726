/*
 * Finds the makers' folder under the test application support folder and resets it. A test can
 * then start with or without that folder and with a Kalvet.ini of given bytes.
 */
#include "SettingsTestSupport.h"

#include "tests/support/UserFolders.h"

namespace settings_test {

std::string makersFolder() {
    return joinPath(kalvet_test::testAppSupportFolder().u8string(), "Brenholt");
}

std::string prepareMakersFolder(const std::string& folder, bool folderBefore, const char* fileBefore) {
    std::string file = joinPath(folder, "Kalvet.ini");
    removeAll(folder);
    if (folderBefore)
        makeFolder(folder);
    if (fileBefore != nullptr)
        writeBytes(file, fileBefore);
    return file;
}

} // namespace settings_test
