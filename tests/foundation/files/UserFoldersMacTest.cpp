// The macOS build's special folders, found through Core Services under a home folder of the test's own.
#include "HomeFolder.h"
#include "tests/support/TestFiles.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>

namespace {

using files_test::HomeFolder;
using kalvet_test::isFolder;
using kalvet_test::TempFolder;

using FolderLookup = bool (*)(char*);

// belowHome is what is expected to follow the temporary home's own path, so one table serves any
// home folder.
struct FolderCase {
    const char* name;
    FolderLookup lookup;
    const char* belowHome;
};

const FolderCase kFolders[] = {
    {"getDocumentsFolder", getDocumentsFolder, "/Documents"},
    {"getAppSupportFolder", getAppSupportFolder, "/.config"},
};

TEST(UserFolders, AreMadeInTheHomeFolderWhereLinuxKeepsThem) {
    for (const FolderCase& c : kFolders) {
        // Each case gets a fresh home, so a folder made by the first lookup cannot be found again
        // by the second.
        TempFolder home;
        // HomeFolder also unsets XDG_CONFIG_HOME, so the application-data folder is expected to be
        // home + "/.config".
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
    // The folder made through the first path must be the one the second lookup reaches, and it
    // must still be there.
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
        // A null home unsets HOME for this round.
        HomeFolder useHome(h.home);
        for (const FolderCase& c : kFolders) {
            char path[kPathSize] = "untouched";
            EXPECT_FALSE(c.lookup(path)) << c.name << ", " << h.why;
            // A lookup that fails must not write even part of a path into the caller's buffer.
            EXPECT_STREQ(path, "untouched") << c.name << ", " << h.why;
        }
    }
}

// XDG_CONFIG_HOME moves the application-data folder when it is an absolute path; the documents folder
// is the one user-dirs.dirs names, as xdg-user-dirs writes it.
TEST(UserFolders, FollowTheXdgBaseDirectoriesAndUserDirs) {
    struct Case {
        const char* why;
        // "relative" sets a relative XDG_CONFIG_HOME, while configHome keeps its .config default.
        const char* configHome; // below the temporary home, "" for unset; "relative" stays relative
        const char* userDirsLine;
        const char* appSupportBelowHome;
        const char* documentsBelowHome;
    };
    // In userDirsLine, '@' stands for the temporary home path, which the table cannot spell. The
    // "# " case keeps the first Documents line as a comment, and the later of the two remaining
    // Documents lines is expected to win.
    const Case cases[] = {
        {"nothing set", "", nullptr, "/.config", "/Documents"},
        {"XDG_CONFIG_HOME set", "/conf", nullptr, "/conf", "/Documents"},
        {"a relative XDG_CONFIG_HOME is ignored", "relative", nullptr, "/.config", "/Documents"},
        {"documents below $HOME", "", "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n", "/.config", "/Papiere"},
        {"user-dirs.dirs under XDG_CONFIG_HOME", "/conf", "XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n", "/conf",
         "/Docs"},
        {"an absolute documents folder", "", "XDG_DOCUMENTS_DIR=\"@/elsewhere\"\n", "/.config", "/elsewhere"},
        {"an escaped quote", "", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "/.config", "/My \"Docs\""},
        {"comments and other folders", "",
         "# "
         "XDG_DOCUMENTS_DIR=\"$HOME/No\"\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Yes\"\n",
         "/.config", "/Yes"},
        {"a value neither absolute nor under $HOME", "", "XDG_DOCUMENTS_DIR=\"Papers\"\n", "/.config",
         "/Documents"},
        {"no closing quote", "", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\n", "/.config", "/Documents"},
    };
    for (const Case& c : cases) {
        TempFolder home;
        HomeFolder useHome(home.path().c_str());
        std::string configHome = home.path() + "/.config";
        if (std::string(c.configHome) == "relative") {
            setenv("XDG_CONFIG_HOME", "relative/conf", 1);
        } else if (c.configHome[0] != '\0') {
            configHome = home.path() + c.configHome;
            setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        }
        if (c.userDirsLine != nullptr) {
            std::string line = c.userDirsLine;
            // Each '@' is replaced with the home path, so "@/elsewhere" becomes home +
            // "/elsewhere".
            for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@'))
                line.replace(at, 1, home.path());
            // The folder is made first because writeBytes opens an ofstream, and that cannot
            // create missing folders.
            std::filesystem::create_directories(configHome);
            kalvet_test::writeBytes(configHome + "/user-dirs.dirs", line);
        }
        // The same buffer is reused for both lookups; each must write a whole new path into it.
        char path[kPathSize] = "";
        ASSERT_TRUE(getAppSupportFolder(path)) << c.why;
        EXPECT_EQ(std::string(path), home.path() + c.appSupportBelowHome) << c.why;
        ASSERT_TRUE(getDocumentsFolder(path)) << c.why;
        EXPECT_EQ(std::string(path), home.path() + c.documentsBelowHome) << c.why;
        EXPECT_TRUE(isFolder(path)) << c.why;
    }
}

// What earlier builds kept in ~/Library/Application Support is taken over into the new folder, and an
// item the new folder holds already is neither overwritten nor removed from the old place.
TEST(UserFolders, TakeOverTheEarlierApplicationSupportFolderLosingNothing) {
    TempFolder home;
    HomeFolder useHome(home.path().c_str());
    const std::string earlier = home.path() + "/Library/Application Support";
    std::filesystem::create_directories(earlier + "/Brenholt");
    std::filesystem::create_directories(earlier + "/Other");
    kalvet_test::writeBytes(earlier + "/Brenholt/Kalvet.ini", "[Kalvet]\rShowTrimBox=1\r");
    kalvet_test::writeBytes(earlier + "/Brenholt/Old.log", "old log");
    kalvet_test::writeBytes(earlier + "/Other/kept.txt", "older");
    const std::string config = home.path() + "/.config";
    // A newer copy in the new folder is made ahead of the lookup, to check that the takeover keeps
    // it.
    std::filesystem::create_directories(config + "/Other");
    kalvet_test::writeBytes(config + "/Other/kept.txt", "newer");

    char path[kPathSize] = "";
    ASSERT_TRUE(getAppSupportFolder(path));
    EXPECT_EQ(std::string(path), config);
    EXPECT_EQ(kalvet_test::readBytes(config + "/Brenholt/Kalvet.ini"), "[Kalvet]\rShowTrimBox=1\r");
    EXPECT_EQ(kalvet_test::readBytes(config + "/Brenholt/Old.log"), "old log");
    // Brenholt has no counterpart in .config, so it is expected to move away from the earlier
    // folder completely.
    EXPECT_FALSE(std::filesystem::exists(earlier + "/Brenholt"));
    EXPECT_EQ(kalvet_test::readBytes(config + "/Other/kept.txt"), "newer");
    // Only the clashing item stays behind, with its older contents.
    EXPECT_EQ(kalvet_test::readBytes(earlier + "/Other/kept.txt"), "older");

    // Once the earlier folder is empty it goes, and Library with it when nothing else is there.
    std::filesystem::remove(earlier + "/Other/kept.txt");
    // The earlier folder now holds nothing, so this second lookup is expected to remove it and
    // Library too.
    ASSERT_TRUE(getAppSupportFolder(path));
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/Library"));
}

} // namespace
