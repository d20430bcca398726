// The Windows build's known folders, in the tests' own Wine prefix: its user folders lie beside the
// prefix (KALVET_WINE_HOME, set up by cmake/wine-run.sh), never in the real user's home.
#include "tests/support/TestFiles.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <random>
#include <stdlib.h>
#include <string>

namespace {

using kalvet_test::isFolder;
using kalvet_test::readBytes;
using kalvet_test::writeBytes;

std::string utf8(const wchar_t* text) {
    char buffer[kPathSize] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

TEST(KnownFolders, DocumentsIsThePrefixsOwnFolder) {
    char path[kPathSize] = "untouched";
    ASSERT_TRUE(getDocumentsFolder(path));
    EXPECT_TRUE(pathEndsWith(path, "\\Documents")) << path;
    EXPECT_TRUE(isFolder(path)) << path;

    // A file made through the path found is the one in the prefix's home.
    const std::string name = "kalvet-probe-" + std::to_string(std::random_device()()) + ".txt";
    const std::string probe = std::string(path) + "\\" + name;
    writeBytes(probe, "probe");
    const std::string seen = std::string(KALVET_WINE_HOME) + "\\Documents\\" + name;
    EXPECT_EQ(readBytes(seen), "probe");
    EXPECT_TRUE(removeFile(probe.c_str()));
    EXPECT_FALSE(kalvet_test::isFile(seen));
}

TEST(KnownFolders, AppSupportIsLocalAppData) {
    char path[kPathSize] = "untouched";
    ASSERT_TRUE(getAppSupportFolder(path));
    // Wine hands every process the profile's folders in its environment as well.
    const wchar_t* expected = _wgetenv(L"LOCALAPPDATA");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(std::string(path), utf8(expected));
    EXPECT_TRUE(pathEndsWith(path, "\\AppData\\Local")) << path;
    EXPECT_TRUE(isFolder(path)) << path;
}

} // namespace
