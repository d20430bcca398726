// resolveAlias of the macOS build, with symbolic links standing in for Finder aliases.
#include "tests/support/TestFiles.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <string>

namespace {

using kalvet_test::TempFolder;
using kalvet_test::writeBytes;

// Tests resolveAlias, which rewrites a path in place in a kPathSize buffer, against symbolic links
// made in a temporary folder. resolved copies the path with its NUL into such a buffer, calls
// resolveAlias and returns what is left there. sameItem compares by file identity, so a result
// that names the target through another equivalent path still passes. The first test wants each
// link, whether absolute, relative, chained or to a folder, replaced by a path to its final target
// that is not itself a link. The second test wants a dangling link, a missing path, a plain folder
// and a target too long for the buffer all left unchanged.
std::string resolved(const std::string& path) {
    char buffer[kPathSize];
    memcpy(buffer, path.c_str(), path.size() + 1);
    resolveAlias(buffer);
    return buffer;
}

bool sameItem(const std::string& a, const std::string& b) {
    return std::filesystem::equivalent(a, b);
}

TEST(ResolveAlias, FollowsLinksToTheirTarget) {
    TempFolder folder;
    const std::string target = folder.join("Kalvet.ini");
    const std::string targetFolder = folder.join("Brenholt");
    writeBytes(target, "settings");
    ASSERT_EQ(mkdir(targetFolder.c_str(), 0777), 0);
    ASSERT_EQ(symlink(target.c_str(), folder.join("absolute").c_str()), 0);
    ASSERT_EQ(symlink("Kalvet.ini", folder.join("relative").c_str()), 0);
    ASSERT_EQ(symlink(folder.join("absolute").c_str(), folder.join("chain").c_str()), 0);
    ASSERT_EQ(symlink(targetFolder.c_str(), folder.join("folder").c_str()), 0);
    struct Case {
        const char* alias;
        std::string target;
    };
    const Case cases[] = {
        {"absolute", target},
        {"relative", target},
        {"chain", target},
        {"folder", targetFolder},
    };
    for (const Case& c : cases) {
        std::string path = resolved(folder.join(c.alias));
        EXPECT_NE(path, folder.join(c.alias)) << c.alias;
        EXPECT_FALSE(std::filesystem::is_symlink(path)) << c.alias << " gave " << path;
        EXPECT_TRUE(sameItem(path, c.target)) << c.alias << " gave " << path;
    }
}

TEST(ResolveAlias, LeavesPathsThatNameNoAliasOrALostOne) {
    TempFolder folder;
    ASSERT_EQ(symlink(folder.join("gone.ini").c_str(), folder.join("lost").c_str()), 0);
    // The target's path needs more than the 512-byte buffer holds.
    std::string deep = folder.path();
    // Adding 101-byte components until the length reaches kPathSize makes the target's path too
    // long for the buffer, while the link's own path stays short.
    while (deep.size() < kPathSize)
        deep += "/" + std::string(100, 'd');
    std::filesystem::create_directories(deep);
    ASSERT_EQ(symlink(deep.c_str(), folder.join("deep").c_str()), 0);
    const std::string paths[] = {folder.join("lost"), folder.join("missing"), folder.path(),
                                 folder.join("deep")};
    for (const std::string& path : paths)
        EXPECT_EQ(resolved(path), path);
}

} // namespace
