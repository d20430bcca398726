// The macOS build's file operations also take classic colon paths ("Macintosh HD:Users:piet:x"), which
// name the same items as their POSIX paths.
#include "tests/support/TestFiles.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

using kalvet_test::isFile;
using kalvet_test::isFolder;
using kalvet_test::readBytes;
using kalvet_test::TempFolder;

// The classic path of a POSIX path on the startup volume.
std::string classic(const std::string& posix) {
    // Checks that fileExists, makeDir, fopen2, removeFile and resolveAlias take a colon path built
    // by classic and act on the item its POSIX path names, verified through that POSIX path with
    // the test helpers. classic puts the volume name in front of an absolute POSIX path and turns
    // every slash into a colon, so "/tmp/a" becomes "Macintosh HD:tmp:a", the leading slash
    // becoming the colon after the volume name. The alias test also checks that resolveAlias
    // writes back a POSIX path, not a colon one.
    std::string path = "Macintosh HD" + posix;
    for (char& c : path) {
        if (c == '/')
            c = ':';
    }
    return path;
}

TEST(ClassicPaths, NameTheSameFilesAsTheirPOSIXPaths) {
    TempFolder folder;
    const std::string settings = folder.join("Brenholt");
    const std::string file = settings + "/Kalvet.ini";

    EXPECT_FALSE(fileExists(classic(settings).c_str()));
    EXPECT_TRUE(makeDir(classic(settings).c_str()));
    EXPECT_TRUE(isFolder(settings));
    EXPECT_TRUE(fileExists(classic(settings).c_str()));

    FILE* out = fopen2(classic(file).c_str(), "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(fputs("[Kalvet]\r", out), 1);
    EXPECT_EQ(fclose(out), 0);
    // The lone \r comes back byte for byte, so "wb" reached the file without any line-end
    // translation.
    EXPECT_EQ(readBytes(file), "[Kalvet]\r");
    EXPECT_TRUE(fileExists(classic(file).c_str()));

    EXPECT_TRUE(removeFile(classic(file).c_str()));
    EXPECT_FALSE(isFile(file));
}

TEST(ClassicPaths, ResolveAliasGivesTheTargetsPOSIXPath) {
    TempFolder folder;
    const std::string target = folder.join("Kalvet.ini");
    kalvet_test::writeBytes(target, "x");
    ASSERT_EQ(symlink(target.c_str(), folder.join("alias").c_str()), 0);
    char path[kPathSize];
    strcpy(path, classic(folder.join("alias")).c_str());
    resolveAlias(path);
    EXPECT_EQ(std::string(path), target);
}

} // namespace
