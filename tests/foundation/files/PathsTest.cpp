// Path arithmetic, one table of cases for both builds. Cases are written with '/' and a leading '/'
// for the root; native() spells them as this build does ('\' and "C:\" on Windows).
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

std::string native(const std::string& path) {
    std::string result = path;
#if defined(KALVET_PLATFORM_WIN)
    for (char& c : result) {
        if (c == '/')
            c = '\\';
    }
    if (!result.empty() && result[0] == '\\')
        result.insert(0, "C:");
#endif
    return result;
}

using Building = bool (*)(char*, size_t, const char*);

struct BuildCase {
    const char* operation;
    Building build;
    const char* path;
    const char* argument;
    const char* expected;
};

// Runs `build` on `path` in a buffer of kPathSize bytes; the buffer's text afterwards.
std::string built(Building build, const std::string& path, const char* argument, bool* result) {
    char buffer[kPathSize];
    memset(buffer, 'x', sizeof buffer);
    memcpy(buffer, path.c_str(), path.size() + 1);
    *result = build(buffer, sizeof buffer, argument);
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

const BuildCase kBuildCases[] = {
    {"addPathComponent", addPathComponent, "", "Kalvet.ini", "Kalvet.ini"},
    {"addPathComponent", addPathComponent, "/Users/piet", "Brenholt", "/Users/piet/Brenholt"},
    {"addPathComponent", addPathComponent, "/Users/piet/", "Brenholt", "/Users/piet/Brenholt"},
    {"addPathComponent", addPathComponent, "/", "Brenholt", "/Brenholt"},
    {"addPathExtension", addPathExtension, "/Docs/Brenholt/Kalvet", "txt", "/Docs/Brenholt/Kalvet.txt"},
    {"addPathExtension", addPathExtension, "/Docs/Kalvet.old", "txt", "/Docs/Kalvet.old.txt"},
    {"addPathExtension", addPathExtension, "", "txt", ".txt"},
    {"replaceExtension", replaceExtension, "/a.b/settings", ".ini", "/a.b/settings.ini"},
    {"replaceExtension", replaceExtension, "/a.b/settings.txt", ".ini", "/a.b/settings.ini"},
    {"replaceExtension", replaceExtension, "/Docs/Kalvet.tar.gz", ".ini", "/Docs/Kalvet.tar.ini"},
    {"replaceExtension", replaceExtension, "/Docs/Kalvet.", ".ini", "/Docs/Kalvet.ini"},
    {"replaceExtension", replaceExtension, "/Docs/Kalvet.txt", "", "/Docs/Kalvet"},
    {"replaceExtension", replaceExtension, "settings", ".ini", "settings.ini"},
    {"replaceExtension", replaceExtension, "Kalvet.txt", ".ini", "Kalvet.ini"},
};

TEST(Paths, BuildingOperationsFollowTheTable) {
    for (const BuildCase& c : kBuildCases) {
        bool result = false;
        std::string after = built(c.build, native(c.path), c.argument, &result);
        EXPECT_TRUE(result) << c.operation << "(" << c.path << ", " << c.argument << ")";
        EXPECT_EQ(after, native(c.expected)) << c.operation << "(" << c.path << ", " << c.argument << ")";
    }
}

#if defined(KALVET_PLATFORM_MAC)
// Classic paths separate their components with ':', in which '/' is an ordinary character; a path
// beginning with '/' is a POSIX path, in which ':' is one.
TEST(Paths, ReplaceExtensionTakesClassicPathsApartAtColons) {
    const BuildCase cases[] = {
        {"replaceExtension", replaceExtension, "Macintosh HD:a.b:settings", ".ini",
         "Macintosh HD:a.b:settings.ini"},
        {"replaceExtension", replaceExtension, "Macintosh HD:Prefs:Kalvet.txt", ".ini",
         "Macintosh HD:Prefs:Kalvet.ini"},
        {"replaceExtension", replaceExtension, "HD:a/b.c:settings", ".ini", "HD:a/b.c:settings.ini"},
        {"replaceExtension", replaceExtension, "/Vol:x.y/settings", ".ini", "/Vol:x.y/settings.ini"},
    };
    for (const BuildCase& c : cases) {
        bool result = false;
        EXPECT_EQ(built(c.build, c.path, c.argument, &result), c.expected) << c.path;
        EXPECT_TRUE(result) << c.path;
    }
}
#endif

// Results of exactly 511 bytes fit the 512-byte buffer with their NUL; one more byte is refused and the
// path is left as it was.
TEST(Paths, ResultsLongerThanTheBufferAreRefusedNotCut) {
    struct Case {
        const char* operation;
        Building build;
        std::string path;
        std::string argument;
        size_t expectedLength; // 0: refused
    };
    const std::string root = native("/");
    const std::string base = root + std::string(500 - root.size(), 'a'); // 500 bytes
    const std::string withExtension = base + ".txt";                     // 504 bytes
    const Case cases[] = {
        {"addPathComponent", addPathComponent, base, std::string(10, 'n'), 511},
        {"addPathComponent", addPathComponent, base, std::string(11, 'n'), 0},
        {"addPathComponent", addPathComponent, base + kPathSeparator, std::string(10, 'n'), 511},
        {"addPathComponent", addPathComponent, base + kPathSeparator, std::string(11, 'n'), 0},
        {"addPathExtension", addPathExtension, base, std::string(10, 'e'), 511},
        {"addPathExtension", addPathExtension, base, std::string(11, 'e'), 0},
        {"replaceExtension", replaceExtension, withExtension, "." + std::string(10, 'e'), 511},
        {"replaceExtension", replaceExtension, withExtension, "." + std::string(11, 'e'), 0},
        {"replaceExtension", replaceExtension, base + std::string(9, 'c'), ".e", 511},
        {"replaceExtension", replaceExtension, base + std::string(10, 'c'), ".e", 0},
    };
    for (const Case& c : cases) {
        bool result = false;
        std::string after = built(c.build, c.path, c.argument.c_str(), &result);
        if (c.expectedLength == 0) {
            EXPECT_FALSE(result) << c.operation << " of " << c.path.size() << " + " << c.argument.size();
            EXPECT_EQ(after, c.path) << c.operation << " of " << c.path.size() << " + " << c.argument.size();
        } else {
            EXPECT_TRUE(result) << c.operation << " of " << c.path.size() << " + " << c.argument.size();
            EXPECT_EQ(after.size(), c.expectedLength) << c.operation;
        }
    }
}

TEST(Paths, BuildingOntoABufferWithoutItsNulIsRefused) {
    const Building operations[] = {addPathComponent, addPathExtension, replaceExtension};
    for (Building build : operations) {
        char buffer[kPathSize];
        memset(buffer, 'a', sizeof buffer);
        EXPECT_FALSE(build(buffer, sizeof buffer, "x"));
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(kPathSize, 'a'));
    }
}

// The size given is the limit, whatever the buffer: a result that would not fit into it is refused and
// the path is left as it was.
TEST(Paths, BuildingRespectsTheSizeGiven) {
    const Building operations[] = {addPathComponent, addPathExtension, replaceExtension};
    for (Building build : operations) {
        char buffer[kPathSize] = "/Docs";
        EXPECT_FALSE(build(buffer, 8, "Brenholt"));
        EXPECT_STREQ(buffer, "/Docs");
        EXPECT_TRUE(build(buffer, 12, "ini"));
        EXPECT_LT(strlen(buffer), 12u) << buffer;
    }
}

TEST(Paths, PathEndsWithFoldsOnlyASCIILetters) {
    struct Case {
        const char* path;
        const char* suffix;
        bool expected;
    };
    const Case cases[] = {
        {"/Prefs/Kalvet.INI", ".ini", true},
        {"/Prefs/Kalvet.ini", ".INI", true},
        {"/Prefs/Kalvet.ini", ".ini", true},
        {"/Prefs/Kalvet.inf", ".ini", false},
        {"/Prefs/Kalvet.ini ", ".ini", false},
        {"ini", ".ini", false},
        {"/Prefs/Kalvet.ini", "", true},
        {"/Prefs/Kalvet[", "{", false},         // '[' and '{' differ by the case bit but are no letters
        {"/Prefs/\xC3\x84", "\xC3\xA4", false}, // 'Ä' and 'ä' are not ASCII
        {"/Prefs/\xC3\x84", "\xC3\x84", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathEndsWith(native(c.path).c_str(), c.suffix), c.expected) << c.path << " / " << c.suffix;
}

} // namespace
