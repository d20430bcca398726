// The fixed sizes: a value longer than the caller's buffer is cut to fit, an entry longer than the
// headroom kept for one set is refused, and a path longer than its 512 bytes is refused.
#include "SettingsTestSupport.h"

#include "foundation/Paths.h"
#include "settings/CMySettings.h"

#include <gtest/gtest.h>

#include <string.h>

using namespace settings_test;

TEST(SettingsLimits, AValueLongerThanTheBufferIsCutAtACharacterStart) {
    struct Case {
        std::string value;
        size_t size;
        std::string copied;
    };
    const Case cases[] = {
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"", 1, ""},
        {"x", 1, ""},
        {std::string(300, 'v'), 256, std::string(255, 'v')},
        {std::string(255, 'v'), 256, std::string(255, 'v')},
        {"a\xC3\xA9", 3, "a"},                // é would be cut in two: left out whole
        {"a\xC3\xA9", 4, "a\xC3\xA9"},        //
        {"\xE2\x82\xAC", 3, ""},              // so is the euro sign
        {"\xE2\x82\xAC!", 4, "\xE2\x82\xAC"}, //
        // Bytes that are not UTF-8 lose at most one character's bytes: a run of 0xA0 (a Latin-1
        // no-break space, a continuation byte in UTF-8) is kept up to the buffer, not dropped whole.
        {std::string(300, '\xA0'), 256, std::string(255, '\xA0')},
        {"caf\xE9 au lait", 5, "caf"}, // 0xE9 opens a three-byte character that would be cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " into " + std::to_string(c.size));
        TempFolder folder;
        CMySettings settings;
        ASSERT_TRUE(loadBytes(settings, folder, "[S]\nk=" + c.value + "\nnext=line\n"));
        // The bytes after `size` stand for memory beyond the caller's buffer.
        char buffer[400];
        memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(settings.getString("S", "k", buffer, c.size), int(c.copied.size()));
        EXPECT_EQ(std::string(buffer), c.copied);
        EXPECT_EQ(std::string(buffer + c.size, sizeof buffer - c.size),
                  std::string(sizeof buffer - c.size, '#'));
    }
}

TEST(SettingsLimits, NoBufferOrASizeOfZeroGetsNothing) {
    TempFolder folder;
    CMySettings settings;
    ASSERT_TRUE(loadBytes(settings, folder, "[S]\nk=v\n"));
    char buffer[4] = "###";
    EXPECT_EQ(settings.getString("S", "k", buffer, 0), -1);
    EXPECT_STREQ(buffer, "###");
    EXPECT_EQ(settings.getString("S", "k", nullptr, 16), -1);
}

TEST(SettingsLimits, AnEntryLongerThanTheHeadroomIsRefusedWhole) {
    // Section, key and value together may have 505 bytes: with CR '[' ']' CR '=' CR and the NUL that
    // makes the 512 bytes of headroom.
    struct Case {
        const char* what;
        size_t section;
        size_t key;
        size_t value;
        bool stored;
    };
    const Case cases[] = {
        {"a long value, just fitting", 1, 1, 503, true},
        {"a long value, one byte over", 1, 1, 504, false},
        {"long names, just fitting", 200, 300, 5, true},
        {"long names, one byte over", 200, 300, 6, false},
    };
    for (const Case& c : cases) {
        for (bool sectionExists : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (sectionExists ? ", existing section" : ", new section"));
            std::string section(c.section, 's');
            std::string key(c.key, 'k');
            std::string value(c.value, 'v');
            TempFolder folder;
            CMySettings settings;
            ASSERT_TRUE(
                loadBytes(settings, folder, sectionExists ? "[" + section + "]\nother=1\n" : "[A]\nb=c\n"));
            std::string before = textOf(settings);
            EXPECT_EQ(settings.set(section.c_str(), key.c_str(), value.c_str()), c.stored ? 0 : -1);
            char read[600];
            int length = settings.getString(section.c_str(), key.c_str(), read, sizeof read);
            if (c.stored) {
                EXPECT_EQ(std::string(read, size_t(length)), value);
            } else {
                EXPECT_EQ(length, -1);
                EXPECT_EQ(textOf(settings), before);
            }
        }
    }
}

TEST(SettingsLimits, APathThatDoesNotFitIsRefusedNotCut) {
    TempFolder folder;
    // A path of `length` bytes in the temporary folder, ending in `tail`.
    auto pathOf = [&](size_t length, const std::string& tail) {
        std::string path = folder.join("");
        path += std::string(length - path.size() - tail.size(), 'p') + tail;
        return path;
    };
    struct Case {
        const char* what;
        std::string given;
        int result;
        std::string taken;
    };
    const Case cases[] = {
        {"511 bytes with .ini", pathOf(511, ".ini"), 0, pathOf(511, ".ini")},
        {"512 bytes with .ini", pathOf(512, ".ini"), -1, ""},
        {"507 bytes, .ini appended", pathOf(507, ""), 0, pathOf(507, "") + ".ini"},
        {"508 bytes, .ini appended", pathOf(508, ""), -1, ""},
        {"empty", "", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMySettings settings;
        EXPECT_EQ(settings.setupWithPath(c.given.c_str()), c.result);
        EXPECT_EQ(settings.path(), c.taken);
        EXPECT_EQ(settings.length(), 0u) << "there is no file: an empty text";
        EXPECT_EQ(settings.set("General", "ShowTrimBox", "1"), 0) << "the store works in memory";
        EXPECT_TRUE(settings.getBool("General", "ShowTrimBox", false));
    }
    CMySettings settings;
    EXPECT_EQ(settings.setupWithPath(nullptr), -1);
    EXPECT_STREQ(settings.path(), "");
}
