// The macOS build's special folders, found through Core Services under a home folder of the test's own.
#include "HomeFolder.h"
#include "tests/support/TestFiles.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

using files_test::HomeFolder;
using kalvet_test::isFolder;
using kalvet_test::TempFolder;

using FolderLookup = bool (*)(char*);

struct FolderCase {
    const char* name;
    FolderLookup lookup;
    const char* belowHome;
};

const FolderCase kFolders[] = {
    {"getDocumentsFolder", getDocumentsFolder, "/Documents"},
    {"getAppSupportFolder", getAppSupportFolder, "/Library/Application Support"},
};

TEST(UserFolders, AreMadeInTheHomeFolderAsOnAMac) {
    for (const FolderCase& c : kFolders) {
        TempFolder home;
        HomeFolder useHome(home.path().c_str());
        char path[kPathSize] = "untouched";
        EXPECT_TRUE(c.lookup(path)) << c.name;
        EXPECT_EQ(std::string(path), home.path() + c.belowHome) << c.name;
        EXPECT_TRUE(isFolder(path)) << c.name;
    }
}

TEST(UserFolders, AreFoundAgainWithWhatTheyHold) {
    TempFolder home;
    HomeFolder useHome(home.path().c_str());
    char first[kPathSize];
    ASSERT_TRUE(getAppSupportFolder(first));
    ASSERT_TRUE(addPathComponent(first, sizeof first, "Brenholt"));
    ASSERT_TRUE(makeDir(first));
    char again[kPathSize];
    ASSERT_TRUE(getAppSupportFolder(again));
    ASSERT_TRUE(addPathComponent(again, sizeof again, "Brenholt"));
    EXPECT_STREQ(again, first);
    EXPECT_TRUE(isFolder(again));
}

// Without a usable home, or with one whose folder path would not fit, the caller's buffer stays as it was.
TEST(UserFolders, LeaveThePathWhenThereIsNoUsableFolder) {
    TempFolder scratch;
    // 505 bytes: "/Documents" after it makes 515.
    const std::string longHome = scratch.path() + "/" + std::string(200, 'h') + "/" +
                                 std::string(505 - 202 - scratch.path().size(), 'h');
    struct Home {
        const char* why;
        const char* home;
    };
    const Home homes[] = {
        {"no HOME", nullptr},
        {"relative HOME", "Users/piet"},
        {"HOME whose folders would pass 511 bytes", longHome.c_str()},
    };
    for (const Home& h : homes) {
        HomeFolder useHome(h.home);
        for (const FolderCase& c : kFolders) {
            char path[kPathSize] = "untouched";
            EXPECT_FALSE(c.lookup(path)) << c.name << ", " << h.why;
            EXPECT_STREQ(path, "untouched") << c.name << ", " << h.why;
        }
    }
}

} // namespace
