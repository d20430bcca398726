/*
 * Maps a fixture name to the settings subfolder of the shared fixtures, and copies one fixture
 * into a temporary folder as Kalvet.ini.
 */
#include "SettingsTestSupport.h"

namespace settings_test {

std::string fixture(const std::string& name) {
    return kalvet_test::fixture(joinPath("settings", name));
}

std::string copyFixture(const TempFolder& folder, const std::string& name) {
    std::string path = folder.join("Kalvet.ini");
    writeBytes(path, readBytes(fixture(name)));
    return path;
}

} // namespace settings_test
