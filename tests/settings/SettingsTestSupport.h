// Support for the settings tests: fixture copies, the maker's folder, what each build writes as a line
// end, and readings of a store. Paths are UTF-8 in the platform's form, as the plug-in handles them.
#pragma once

#include "tests/support/TestFiles.h"

#include <string>

class CMySettings;

namespace settings_test {

// The line end the settings file is written with in this build.
#if defined(KALVET_PLATFORM_WIN)
constexpr char kLineEnd[] = "\r\n";
#else
constexpr char kLineEnd[] = "\r";
#endif

// The shared test files (tests/support/TestFiles.h), by the names the settings tests use.
using kalvet_test::exists;
using kalvet_test::isFolder;
using kalvet_test::joinPath;
using kalvet_test::makeFolder;
using kalvet_test::readBytes;
using kalvet_test::removeAll;
using kalvet_test::TempFolder;
using kalvet_test::writeBytes;

// The checked-in settings fixture `name` (tests/fixtures/settings).
std::string fixture(const std::string& name);
// Copies the fixture `name` to `folder`/Kalvet.ini and gives that path.
std::string copyFixture(const TempFolder& folder, const std::string& name);

// The maker's folder "Brenholt" in the user's application-data folder of the tests, worked out without
// the plug-in's code: in the temporary home (macOS build, made on first use) or in the program's Wine
// prefix (Windows build). The application-data folder is made when missing; the maker's folder is not.
std::string makersFolder();
// Sets the maker's `folder` up as a case starts from it: removed, then made again when `folderBefore`,
// and holding `fileBefore` as Kalvet.ini when that is not null. Gives the path of Kalvet.ini.
std::string prepareMakersFolder(const std::string& folder, bool folderBefore, const char* fileBefore);

// Writes `bytes` to `folder`/Kalvet.ini and loads `settings` from it; false when loading fails.
bool loadBytes(CMySettings& settings, const TempFolder& folder, const std::string& bytes);
// The store's text in memory ("" without one).
std::string textOf(const CMySettings& settings);
// The value of section/key through a 256-byte buffer, or "(none)" when getString finds none.
std::string valueOf(const CMySettings& settings, const char* section, const char* key);

} // namespace settings_test
