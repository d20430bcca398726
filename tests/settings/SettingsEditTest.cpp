// Changing the text in memory: set puts the newest entry first in its section or appends the section,
// remove takes a line out, toggleBool flips a truth value. None of them saves.
#include "SettingsTestSupport.h"

#include "settings/CMySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace settings_test;

// Each case loads its file into a fresh store and checks the text in memory. That text has '\r'
// line ends and starts with a '\r', whether the file used "\n" or "\r\n".
TEST(SettingsEdit, SetAndRemoveChangeOnlyTheirLine) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(CMySettings&)> change;
        const char* text;
    };
    // Key b sits in both sections, so a change to S's b must leave T's b=t where it is.
    const char* abc = "[S]\na=1\nb=2\nc=3\n[T]\nb=t\n";
    const Case cases[] = {
        {"a changed key moves to the top of its section", abc,
         [](CMySettings& s) { EXPECT_EQ(s.set("S", "b", "9"), 0); }, "\r[S]\rb=9\ra=1\rc=3\r[T]\rb=t\r"},
        {"a new key goes to the top of its section", abc,
         [](CMySettings& s) { EXPECT_EQ(s.set("T", "n", ""), 0); }, "\r[S]\ra=1\rb=2\rc=3\r[T]\rn=\rb=t\r"},
        {"a new section is appended after an empty line", abc,
         [](CMySettings& s) { EXPECT_EQ(s.set("U", "k", "v"), 0); },
         "\r[S]\ra=1\rb=2\rc=3\r[T]\rb=t\r\r[U]\rk=v\r"},
        {"the newest entry comes first", "",
         [](CMySettings& s) {
             // Each set of a new key puts it at the top of its section, so the three end up in
             // reverse order.
             s.set("S", "first", "1");
             s.set("S", "second", "2");
             s.set("S", "third", "3");
         },
         "\r\r[S]\rthird=3\rsecond=2\rfirst=1\r"},
        {"a key of a later section is left there", "[A]\r\n\r\n[B]\r\nx=1\r\n",
         [](CMySettings& s) { EXPECT_EQ(s.set("A", "x", "2"), 0); }, "\r[A]\rx=2\r[B]\rx=1\r"},
        {"remove takes out the key's line", abc, [](CMySettings& s) { s.remove("S", "b"); },
         "\r[S]\ra=1\rc=3\r[T]\rb=t\r"},
        {"remove of the last line", abc, [](CMySettings& s) { s.remove("T", "b"); },
         "\r[S]\ra=1\rb=2\rc=3\r[T]\r"},
        {"remove of a missing key", abc, [](CMySettings& s) { s.remove("S", "d"); },
         "\r[S]\ra=1\rb=2\rc=3\r[T]\rb=t\r"},
        {"remove in a missing section", abc, [](CMySettings& s) { s.remove("U", "a"); },
         "\r[S]\ra=1\rb=2\rc=3\r[T]\rb=t\r"},
        {"remove of a key that only a later section holds", "[A]\n[B]\nx=1\n",
         [](CMySettings& s) { s.remove("A", "x"); }, "\r[A]\r[B]\rx=1\r"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds c.what to every failure inside this pass of the loop.
        SCOPED_TRACE(c.what);
        TempFolder folder;
        CMySettings settings;
        ASSERT_TRUE(loadBytes(settings, folder, c.file));
        std::string before = readBytes(settings.path());
        c.change(settings);
        EXPECT_EQ(textOf(settings), c.text);
        // length() must count exactly the text's bytes, no more.
        EXPECT_EQ(settings.length(), strlen(c.text));
        // Edits stay in memory, so the file keeps the bytes it was loaded from.
        EXPECT_EQ(readBytes(settings.path()), before) << "nothing is saved";
    }
}

// The byte order mark before the first header keeps that header from matching "[General]". The key
// reads as missing, so set appends a second [General] section, which later lookups then find.
TEST(SettingsEdit, AByteOrderMarkMakesSetAppendASecondHeaderThatLaterLookupsFind) {
    TempFolder folder;
    CMySettings settings;
    ASSERT_EQ(settings.setupWithPath(copyFixture(folder, "byte-order-mark.ini").c_str()), 0);
    ASSERT_EQ(valueOf(settings, "General", "ShowTrimBox"), "(none)");
    EXPECT_EQ(settings.set("General", "ShowTrimBox", "0"), 0);
    EXPECT_EQ(textOf(settings), "\r\xEF\xBB\xBF[General]\rShowTrimBox=1\r\r[General]\rShowTrimBox=0\r");
    EXPECT_EQ(valueOf(settings, "General", "ShowTrimBox"), "0");
}

TEST(SettingsEdit, ToggleBoolStoresOneForMissingEmptyZeroOrNegativeElseZero) {
    struct Case {
        const char* key;
        int stored;
    };
    const Case cases[] = {{"missing", 1}, {"empty", 1},      {"zero", 1},   {"minusThree", 1}, {"abc", 1},
                          {"two", 0},     {"spacedSign", 0}, {"tooBig", 0}, {"lowest", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TempFolder folder;
        CMySettings settings;
        ASSERT_EQ(settings.setupWithPath(copyFixture(folder, "values.ini").c_str()), 0);
        std::string before = readBytes(settings.path());
        // The third argument 0 asks for no save, and toggleBool returns the value it stored, 1 or
        // 0.
        EXPECT_EQ(settings.toggleBool("General", c.key, 0), c.stored);
        EXPECT_EQ(valueOf(settings, "General", c.key), std::to_string(c.stored));
        // rfind with position 0 only checks the start, so the text must begin with the [General]
        // header followed at once by the toggled key.
        EXPECT_EQ(textOf(settings).rfind("\r[General]\r" + std::string(c.key) + "=", 0), 0u)
            << "the toggled entry is the first of its section";
        // The default is the opposite of the expected value, so a missing or unreadable entry
        // would fail.
        EXPECT_EQ(settings.getBool("General", c.key, c.stored == 0), c.stored == 1);
        EXPECT_EQ(readBytes(settings.path()), before) << "toggleBool without save 1 does not save";
    }
}

TEST(SettingsEdit, ToggleTwiceGivesOneThenZero) {
    TempFolder folder;
    CMySettings settings;
    ASSERT_TRUE(loadBytes(settings, folder, ""));
    EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 0), 1);
    EXPECT_TRUE(settings.getBool("General", "ShowTrimBox", false));
    EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 0), 0);
    EXPECT_FALSE(settings.getBool("General", "ShowTrimBox", true));
    // Two toggles leave a single entry. The blank line before the header comes from the empty
    // loaded file, with the new section appended after it.
    EXPECT_EQ(textOf(settings), "\r\r[General]\rShowTrimBox=0\r");
}

TEST(SettingsEdit, SetOnAStoreThatWasNeverLoadedMakesItsOwnText) {
    CMySettings settings;
    EXPECT_EQ(settings.set("General", "ShowTrimBox", "1"), 0);
    // A store that was never loaded has no text of its own, so no blank line comes before the
    // appended section.
    EXPECT_EQ(textOf(settings), "\r[General]\rShowTrimBox=1\r");
    EXPECT_TRUE(settings.getBool("General", "ShowTrimBox", false));
}

TEST(SettingsEdit, TheTextGrowsAsEntriesAreAdded) {
    TempFolder folder;
    CMySettings settings;
    ASSERT_TRUE(loadBytes(settings, folder, "[General]\nShowTrimBox=1\n"));
    const std::string value(400, 'v');
    // A hundred 400-byte values over two sections push the text past 40000 bytes, so it must grow
    // while set runs.
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(
            settings.set(i % 2 == 0 ? "Even" : "Odd", ("key" + std::to_string(i)).c_str(), value.c_str()), 0)
            << i;
    EXPECT_GT(settings.length(), 40000u);
    for (int i = 0; i < 100; i++) {
        char read[512];
        int length = settings.getString(i % 2 == 0 ? "Even" : "Odd", ("key" + std::to_string(i)).c_str(),
                                        read, sizeof read);
        // getString's result is taken as the length, and std::max keeps a negative result from
        // turning into a huge size_t.
        EXPECT_EQ(std::string(read, size_t(std::max(length, 0))), value) << i;
    }
    // The first entry must survive all that growth unchanged.
    EXPECT_EQ(valueOf(settings, "General", "ShowTrimBox"), "1");
}
