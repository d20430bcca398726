// File operations on a real temporary folder, the same cases for both builds. What the code under test
// did is checked through std::filesystem and file streams, not through the code itself.
#include "tests/support/TestFiles.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

using kalvet_test::isFile;
using kalvet_test::isFolder;
using kalvet_test::readBytes;
using kalvet_test::TempFolder;
using kalvet_test::writeBytes;

// A name outside every ANSI code page: Polish and Cyrillic letters together.
const std::string kForeignName = "\xC5\x81ukasz-\xD0\x9F\xD1\x91\xD1\x82\xD1\x80"; // Łukasz-Пётр

// Checks fileExists, removeFile, makeDir, fopen2 and resolveAlias with plain and non-ASCII names
// in a temporary folder owned by the Files fixture, which gtest builds anew for each test. Results
// are judged through std::filesystem and the test helpers, not through the functions under test,
// and paths are joined with kPathSeparator so the same cases run on each build. The cases fix the
// return value on edge inputs: an empty path, a missing parent, an existing folder or file, a
// read-only file and a second removal of the same file.
class Files : public testing::Test {
  protected:
    TempFolder folder;
};

TEST_F(Files, FileExistsSeesFilesAndFoldersOnly) {
    writeBytes(folder.join("file.ini"), "x");
    writeBytes(folder.join(kForeignName + ".ini"), "x");
    struct Case {
        std::string path;
        bool expected;
    };
    // Folders count as existing too; a file under a missing folder and the empty path both give
    // false and must not fail in any other way.
    const Case cases[] = {
        {folder.join("file.ini"), true},
        {folder.join(kForeignName + ".ini"), true},
        {folder.path(), true},
        {folder.join("missing.ini"), false},
        {folder.join("missing") + kPathSeparator + "file.ini", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileExists(c.path.c_str()), c.expected) << c.path;
}

TEST_F(Files, RemoveFileDeletesFilesAndSucceedsWhenNothingIsThere) {
    const std::string names[] = {"Kalvet.txt", kForeignName + ".txt"};
    for (const std::string& name : names) {
        std::string path = folder.join(name);
        writeBytes(path, "log");
        EXPECT_TRUE(removeFile(path.c_str())) << name;
        EXPECT_FALSE(isFile(path)) << name;
        // Removing a file that is already gone still returns true, so a missing file counts as
        // removed.
        EXPECT_TRUE(removeFile(path.c_str())) << name << ", removed already";
    }
    // A name that never existed also gives true, and the folder around it is left.
    EXPECT_TRUE(removeFile(folder.join("never-there.txt").c_str()));
    EXPECT_TRUE(isFolder(folder.path()));
}

// The read-only mark is cleared first on Windows; the macOS build may delete such a file as it is.
TEST_F(Files, RemoveFileDeletesAReadOnlyFile) {
    std::string path = folder.join("Kalvet.txt");
    writeBytes(path, "log");
    kalvet_test::markReadOnly(path);
    ASSERT_TRUE(kalvet_test::isReadOnly(path));
    EXPECT_TRUE(removeFile(path.c_str()));
    EXPECT_FALSE(isFile(path));
}

TEST_F(Files, RemoveFileLeavesAFolder) {
    std::string path = folder.join("Brenholt");
    ASSERT_TRUE(std::filesystem::create_directory(kalvet_test::fsPath(path)));
    // removeFile returns false for a folder, and the folder stays.
    EXPECT_FALSE(removeFile(path.c_str()));
    EXPECT_TRUE(isFolder(path));
}

TEST_F(Files, MakeDirCreatesOneFolder) {
    const std::string names[] = {"Brenholt", kForeignName};
    for (const std::string& name : names) {
        std::string path = folder.join(name);
        EXPECT_TRUE(makeDir(path.c_str())) << name;
        EXPECT_TRUE(isFolder(path)) << name;
    }
}

TEST_F(Files, MakeDirLeavesWhatExists) {
    std::string existing = folder.join("Brenholt");
    ASSERT_TRUE(std::filesystem::create_directory(kalvet_test::fsPath(existing)));
    writeBytes(existing + kPathSeparator + "Kalvet.ini", "kept");
    std::string file = folder.join("Kalvet.txt");
    writeBytes(file, "kept too");

    EXPECT_TRUE(makeDir(existing.c_str()));
    EXPECT_EQ(readBytes(existing + kPathSeparator + "Kalvet.ini"), "kept");
    // makeDir on a path that is a file also returns true and leaves the file's bytes, so true
    // means something is at the path, not that a folder is.
    EXPECT_TRUE(makeDir(file.c_str()));
    EXPECT_EQ(readBytes(file), "kept too");
}

TEST_F(Files, MakeDirNeedsTheParent) {
    std::string parent = folder.join("Brenholt");
    std::string path = parent + kPathSeparator + "Kalvet";
    // Only the last level is made: with the parent missing, makeDir fails and creates neither
    // level.
    EXPECT_FALSE(makeDir(path.c_str()));
    EXPECT_FALSE(isFolder(parent));
    EXPECT_FALSE(makeDir(""));
}

TEST_F(Files, Fopen2WritesAndReadsBackEveryByte) {
    // 26 bytes: the two CRLF lines take 10 + 10, then NUL, 0xFF, 0x1A and "end". The explicit
    // length keeps the NUL and the bytes after it, and 0x1A is the end-of-file mark in Windows
    // text mode, so a read stops short unless binary mode is honoured.
    const std::string bytes("[Kalvet]\r\nunits=mm\r\n\0\xFF\x1A"
                            "end",
                            26);
    const std::string names[] = {"Kalvet.ini", kForeignName + ".ini"};
    for (const std::string& name : names) {
        std::string path = folder.join(name);
        FILE* out = fopen2(path.c_str(), "wb");
        ASSERT_NE(out, nullptr) << name;
        EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
        EXPECT_EQ(fclose(out), 0);
        EXPECT_EQ(readBytes(path), bytes) << name;

        FILE* in = fopen2(path.c_str(), "rb");
        ASSERT_NE(in, nullptr) << name;
        char read[64] = {};
        // The 64-byte buffer is larger than the file, so a count of exactly 26 shows the read
        // reached end of file with nothing added.
        EXPECT_EQ(fread(read, 1, sizeof read, in), bytes.size());
        fclose(in);
        EXPECT_EQ(std::string(read, bytes.size()), bytes) << name;
    }
}

TEST_F(Files, Fopen2FailsWhereNoFileCanBe) {
    const std::string missingFolder = folder.join("missing") + kPathSeparator + "Kalvet.ini";
    struct Case {
        std::string path;
        const char* mode;
    };
    const Case cases[] = {
        {folder.join("missing.ini"), "rb"},
        {missingFolder, "wb"},
        {"", "rb"},
    };
    for (const Case& c : cases) {
        FILE* file = fopen2(c.path.c_str(), c.mode);
        EXPECT_EQ(file, nullptr) << c.path << " " << c.mode;
        // A case that opens by mistake gets its handle closed, so the other cases still run
        // cleanly.
        if (file != nullptr)
            fclose(file);
    }
    // Opening for writing under a missing folder must not create that folder.
    EXPECT_FALSE(isFolder(folder.join("missing")));
}

TEST_F(Files, ResolveAliasLeavesAPlainFile) {
    std::string path = folder.join("Kalvet.ini");
    writeBytes(path, "x");
    char buffer[kPathSize];
    memcpy(buffer, path.c_str(), path.size() + 1);
    resolveAlias(buffer);
    // A path that names no alias comes back unchanged, byte for byte.
    EXPECT_STREQ(buffer, path.c_str());
}

} // namespace
