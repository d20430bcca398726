// The user folders the plug-in sees when the test host loads it, prepared for a test.
#pragma once

#include <filesystem>

namespace kalvet_test {

// Points the user's folders of this test process away from the real user's: on the macOS build HOME
// becomes a temporary folder made once per process (the folder stand-in reads HOME); the Windows
// build runs in the tests' own Wine prefix already. Called before every load of the plug-in.
void useTestUserFolders();

// The user's documents folder the plug-in sees, made when missing: Documents in the temporary home
// (macOS build) or the Documents known folder of the Wine prefix (Windows build).
std::filesystem::path testDocumentsFolder();
// The user's application-data folder the plug-in sees, made when missing: .config
// in the temporary home (macOS build) or the LocalAppData known folder of the Wine prefix (Windows
// build).
std::filesystem::path testAppSupportFolder();

} // namespace kalvet_test
