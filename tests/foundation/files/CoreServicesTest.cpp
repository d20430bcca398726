// The Core Services stand-in itself: what the macOS halves rely on beyond the plug-in's own use.
#include "HomeFolder.h"
#include "tests/support/TestFiles.h"

#include <CoreServices/CoreServices.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

using kalvet_test::TempFolder;

// Exercises FSPathMakeRef, FSPathMakeRefWithOptions, FSResolveAliasFile, FSRefMakePath and
// FSFindFolder on a real temporary folder, with symbolic links as the items that resolve. pathOf
// turns an FSRef back into a path through a 1024-byte buffer and returns "(no path)" on any error,
// so a failed conversion shows up as a mismatch instead of stopping the test. Each test builds its
// links first, then makes a reference, resolves it and compares the path and the flags. The
// FSFindFolder test runs with files_test::HomeFolder given a temporary folder.
std::string pathOf(const FSRef& ref) {
    UInt8 path[1024];
    if (FSRefMakePath(&ref, path, sizeof path) != noErr)
        return "(no path)";
    return reinterpret_cast<char*>(path);
}

TEST(CoreServices, ResolveAliasFileFollowsOneLinkOrTheWholeChain) {
    TempFolder folder;
    const std::string target = folder.join("target");
    ASSERT_EQ(mkdir(target.c_str(), 0777), 0);
    ASSERT_EQ(symlink(target.c_str(), folder.join("first").c_str()), 0);
    ASSERT_EQ(symlink(folder.join("first").c_str(), folder.join("second").c_str()), 0);
    struct Case {
        const char* start;
        Boolean chains;
        std::string expected;
        Boolean aliased;
        Boolean isFolder;
    };
    // "second" resolved with chains follows both links to the folder; without chains it stops one
    // step on at "first", still a link and so not a folder. "first" reaches the folder in one
    // step, and "target" is no alias, so wasAliased is false.
    const Case cases[] = {
        {"second", true, target, true, true},
        {"second", false, folder.join("first"), true, false},
        {"first", false, target, true, true},
        {"target", true, target, false, true},
    };
    for (const Case& c : cases) {
        // A reference to the link itself stands in for one to an alias file.
        FSRef ref;
        Boolean isDirectory = true;
        // kFSPathMakeRefDoNotFollowLeafSymlink keeps the reference on the link itself, so only
        // "target" is reported as a directory.
        ASSERT_EQ(FSPathMakeRefWithOptions(reinterpret_cast<const UInt8*>(folder.join(c.start).c_str()),
                                           kFSPathMakeRefDoNotFollowLeafSymlink, &ref, &isDirectory),
                  noErr);
        EXPECT_EQ(isDirectory, c.start == std::string("target")) << c.start;
        // The out-parameters start at the opposite of the expected value, so a call that leaves
        // them untouched fails the checks.
        Boolean isFolder = !c.isFolder;
        Boolean wasAliased = !c.aliased;
        EXPECT_EQ(FSResolveAliasFile(&ref, c.chains, &isFolder, &wasAliased), noErr) << c.start;
        EXPECT_EQ(pathOf(ref), c.expected) << c.start << (c.chains ? " with chains" : "");
        EXPECT_EQ(wasAliased, c.aliased) << c.start;
        EXPECT_EQ(isFolder, c.isFolder) << c.start;
    }
}

TEST(CoreServices, PathMakeRefFollowsEveryLinkAsTheSystemDoes) {
    TempFolder folder;
    const std::string target = folder.join("target.ini");
    kalvet_test::writeBytes(target, "x");
    ASSERT_EQ(symlink(target.c_str(), folder.join("first").c_str()), 0);
    ASSERT_EQ(symlink("first", folder.join("second").c_str()), 0);
    ASSERT_EQ(symlink(folder.path().c_str(), folder.join("up").c_str()), 0);
    // The file is reached through an absolute link, a relative link to that link, a link to the
    // folder in the middle of the path, and no link at all.
    for (const char* start : {"first", "second", "up/second", "target.ini"}) {
        FSRef ref;
        Boolean isDirectory = true;
        ASSERT_EQ(
            FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.join(start).c_str()), &ref, &isDirectory),
            noErr)
            << start;
        EXPECT_EQ(pathOf(ref), target) << start;
        EXPECT_FALSE(isDirectory) << start;
        Boolean isFolder = true;
        Boolean wasAliased = true;
        // FSPathMakeRef has already followed every link, so resolving again finds nothing to
        // follow and leaves the path.
        EXPECT_EQ(FSResolveAliasFile(&ref, true, &isFolder, &wasAliased), noErr) << start;
        EXPECT_FALSE(wasAliased) << start << ": the reference names the file, not a link";
        EXPECT_EQ(pathOf(ref), target) << start;
    }
}

TEST(CoreServices, ReportsWhatCannotBeFound) {
    TempFolder folder;
    ASSERT_EQ(symlink(folder.join("gone").c_str(), folder.join("lost").c_str()), 0);
    FSRef ref;
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.join("missing").c_str()), &ref, nullptr),
              fnfErr);
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.join("lost").c_str()), &ref, nullptr),
              fnfErr)
        << "the link is followed to nothing";
    // With the leaf not followed, a reference to the dangling link itself can be made; resolving
    // it then finds nothing at the end of the chain.
    ASSERT_EQ(FSPathMakeRefWithOptions(reinterpret_cast<const UInt8*>(folder.join("lost").c_str()),
                                       kFSPathMakeRefDoNotFollowLeafSymlink, &ref, nullptr),
              noErr);
    Boolean isFolder = false;
    Boolean wasAliased = false;
    EXPECT_EQ(FSResolveAliasFile(&ref, true, &isFolder, &wasAliased), fnfErr);

    UInt8 small[8];
    // An 8-byte buffer is shorter than the link's path, and FSRefMakePath must report paramErr.
    EXPECT_EQ(FSRefMakePath(&ref, small, sizeof small), paramErr);
}

TEST(CoreServices, FindFolderMakesFoldersOnlyWhenAskedTo) {
    TempFolder home;
    files_test::HomeFolder useHome(home.path().c_str());
    FSRef ref;
    // Without kCreateFolder, a missing Application Support folder is an error and nothing is made,
    // as the .config check shows.
    EXPECT_EQ(FSFindFolder(kUserDomain, kApplicationSupportFolderType, kDontCreateFolder, &ref), fnfErr);
    EXPECT_FALSE(std::filesystem::exists(home.join(".config")));
    // An unsupported folder type gives paramErr even when creation is asked for.
    EXPECT_EQ(FSFindFolder(kUserDomain, 0x64657366 /* 'desf' */, kCreateFolder, &ref), paramErr);
    EXPECT_EQ(FSFindFolder(kUserDomain, kApplicationSupportFolderType, kCreateFolder, &ref), noErr);
    EXPECT_EQ(pathOf(ref), home.path() + "/.config");
    // Once the folder exists, it is found without creating it.
    EXPECT_EQ(FSFindFolder(kUserDomain, kApplicationSupportFolderType, kDontCreateFolder, &ref), noErr);
}

} // namespace
