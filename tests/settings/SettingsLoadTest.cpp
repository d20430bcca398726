// Loading the settings file: line ends of every kind, a byte order mark, no file, and the path the
// store takes.
#include "SettingsTestSupport.h"

#include "foundation/Paths.h"
#include "settings/CMySettings.h"

#include <gtest/gtest.h>

#include <string>

using namespace settings_test;

TEST(SettingsLoad, EveryKindOfLineEndBecomesOneCR) {
    const std::string twoSections = "\r[General]\rShowTrimBox=1\r[Other]\rx=abc\r";
    struct Case {
        const char* file;
        std::string text;
        const char* showTrimBox;
        const char* otherX;
    };
    const Case cases[] = {
        {"written-on-windows.ini", twoSections, "1", "abc"},
        {"written-on-mac.ini", twoSections, "1", "abc"},
        {"edited-to-lf.ini", twoSections, "1", "abc"},
        {"mixed-line-ends.ini", twoSections, "1", "abc"},
        // The mark stands between the CR and the '[', so the header is not one: its section is hidden.
        {"byte-order-mark.ini", "\r\xEF\xBB\xBF[General]\rShowTrimBox=1\r", "(none)", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder folder;
        std::string path = copyFixture(folder, c.file);
        CMySettings settings;
        ASSERT_EQ(settings.setupWithPath(path.c_str()), 0);
        EXPECT_EQ(textOf(settings), c.text);
        EXPECT_EQ(valueOf(settings, "General", "ShowTrimBox"), c.showTrimBox);
        EXPECT_EQ(valueOf(settings, "Other", "x"), c.otherX);
        // The copy is compared with the fixture itself rather than with a snapshot taken after
        // loading, so any write that setupWithPath made to the copy would show here.
        EXPECT_EQ(readBytes(path), readBytes(fixture(c.file))) << "loading never writes";
    }
}

TEST(SettingsLoad, NoFileGivesAnEmptyTextAndEveryDefault) {
    TempFolder folder;
    std::string path = folder.join("Kalvet.ini");
    CMySettings settings;
    // A missing file is not an error: setupWithPath still gives 0 and leaves an empty text, so
    // every getter falls back to its default.
    ASSERT_EQ(settings.setupWithPath(path.c_str()), 0);
    EXPECT_EQ(settings.length(), 0u);
    EXPECT_EQ(valueOf(settings, "General", "ShowTrimBox"), "(none)");
    EXPECT_FALSE(settings.getBool("General", "ShowTrimBox", false));
    // Getting each default back in turn shows that the key is absent, not stored as false.
    EXPECT_TRUE(settings.getBool("General", "ShowTrimBox", true));
    EXPECT_EQ(settings.getInt32("General", "ShowTrimBox", 42), 42);
    // Loading a path that does not exist creates nothing, so the temporary folder stays empty.
    EXPECT_TRUE(folder.entries().empty()) << "the file is made by the first save, not by loading";
}

TEST(SettingsLoad, LoadingAgainReplacesTheText) {
    TempFolder folder;
    std::string first = copyFixture(folder, "values.ini");
    std::string second = folder.join("Second.ini");
    writeBytes(second, "[Second]\nk=v\n");
    CMySettings settings;
    ASSERT_EQ(settings.setupWithPath(first.c_str()), 0);
    ASSERT_EQ(valueOf(settings, "General", "two"), "2");
    // The second setup replaces the first file's text whole, so only the second file's one section
    // may be found afterwards.
    ASSERT_EQ(settings.setupWithPath(second.c_str()), 0);
    EXPECT_EQ(textOf(settings), "\r[Second]\rk=v\r");
    EXPECT_EQ(settings.path(), second);
}

TEST(SettingsLoad, TheTextEndsAtTheFirstNulByte) {
    TempFolder folder;
    std::string path = folder.join("Kalvet.ini");
    // The explicit length of 41 keeps the NUL byte and everything after it in the string: 11 bytes
    // of header, 15 of ShowTrimBox, 1 NUL, 9 of [Other] and 5 of x. Without it the constructor
    // would stop at the NUL, and the test would prove nothing.
    writeBytes(path, std::string("[General]\r\nShowTrimBox=1\r\n\0[Other]\r\nx=1\r\n", 41));
    CMySettings settings;
    ASSERT_EQ(settings.setupWithPath(path.c_str()), 0);
    // Everything after the NUL, including the whole [Other] section, is missing from the text.
    EXPECT_EQ(textOf(settings), "\r[General]\rShowTrimBox=1\r");
    EXPECT_EQ(valueOf(settings, "Other", "x"), "(none)");
}

TEST(SettingsLoad, ThePathEndsInIni) {
    // '/' stands for the platform's separator.
    struct Case {
        const char* given;
        const char* taken;
    };
    // Only the last extension is replaced by .ini, and an upper-case .INI is kept as it is. A bare
    // trailing dot still gets ini, and a dot in a folder name does not count as an extension.
    const Case cases[] = {
        {"Kalvet.ini", "Kalvet.ini"},
        {"Kalvet.INI", "Kalvet.INI"},
        {"Kalvet.txt", "Kalvet.ini"},
        {"Kalvet", "Kalvet.ini"},
        {"Kalvet.", "Kalvet.ini"},
        {"Kalvet.prefs.txt", "Kalvet.prefs.ini"},
        {"settings.d/Kalvet", "settings.d/Kalvet.ini"},
    };
    // Turns '/' into kPathSeparator, so one table serves both builds.
    auto native = [](std::string path) {
        for (char& c : path)
            c = c == '/' ? kPathSeparator : c;
        return path;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TempFolder folder;
        makeFolder(folder.join("settings.d"));
        std::string expected = folder.join(native(c.taken));
        // Only the file at the expected path exists, so finding its value shows that the store
        // read the path it reports, not the one it was given.
        writeBytes(expected, "[S]\nk=from the .ini file\n");
        CMySettings settings;
        ASSERT_EQ(settings.setupWithPath(folder.join(native(c.given)).c_str()), 0);
        EXPECT_EQ(settings.path(), expected);
        EXPECT_EQ(valueOf(settings, "S", "k"), "from the .ini file");
    }
}
