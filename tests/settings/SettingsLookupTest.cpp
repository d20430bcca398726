// Finding values: names and keys matched with case and spaces, sections that hold a key only later,
// and the readings of a value as a number and as a truth value.
#include "SettingsTestSupport.h"

#include "settings/CMySettings.h"

#include <gtest/gtest.h>

#include <limits.h>

using namespace settings_test;

namespace {

// One expected lookup: the section and key to ask for, and what valueOf must give back.
struct Lookup {
    const char* section;
    const char* key;
    const char* value; // "(none)": getString gives -1
};

// Each call gets its own temporary folder and a fresh store. A failed lookup names the file, the
// section and the key.
void expectLookups(const char* file, std::initializer_list<Lookup> lookups) {
    TempFolder folder;
    CMySettings settings;
    ASSERT_EQ(settings.setupWithPath(copyFixture(folder, file).c_str()), 0);
    for (const Lookup& l : lookups)
        EXPECT_EQ(valueOf(settings, l.section, l.key), l.value)
            << file << ": [" << l.section << "] " << l.key;
}

} // namespace

// Names are compared byte for byte. A name that differs only in case or by a trailing space names
// another section or key, and a prefix such as Gen matches nothing.
TEST(SettingsLookup, SectionsAndKeysAreMatchedWithCaseAndSpaces) {
    expectLookups("case-and-spaces.ini", {
                                             {"General", "ShowTrimBox", "(none)"},
                                             {"General", "showtrimbox", "1"},
                                             {"General", "ShowTrimBox ", " 1"},
                                             {"general", "ShowTrimBox", "1"},
                                             {"GENERAL", "ShowTrimBox", "(none)"},
                                             {"General ", "ShowTrimBox", "(none)"},
                                             {"Gen", "showtrimbox", "(none)"},
                                         });
}

// A key is looked for only inside its own section: x, which the fixture holds under B, is not
// found when asking A or C.
TEST(SettingsLookup, AKeyOfALaterSectionIsNotFoundInAnEarlierOne) {
    expectLookups("key-only-in-later-section.ini",
                  {{"A", "x", "(none)"}, {"B", "x", "1"}, {"C", "x", "(none)"}});
}

// The value is everything after the first '=', with leading spaces kept. An empty value is given
// back as "".
TEST(SettingsLookup, ValueRunsFromTheFirstEqualsSignToTheLineEnd) {
    expectLookups("values.ini", {{"General", "secondEquals", "a=b"},
                                 {"General", "empty", ""},
                                 {"General", "spacedSign", "  +7 apples"}});
}

// Both readings treat a negative or empty value as missing and give the default. Leading spaces
// and a '+' are skipped, digits stop at the first non-digit, and a number too big for the type is
// clamped to INT_MAX.
TEST(SettingsLookup, ValuesReadAsNumbersAndTruthValues) {
    struct Case {
        const char* key;
        int number;      // getInt32 with the default 42
        bool truthTrue;  // getBool with the default true
        bool truthFalse; // getBool with the default false
    };
    const Case cases[] = {
        {"minusThree", -3, true, false}, // negative: the default
        {"abc", 0, false, false},        // no digits: 0, so false
        {"two", 2, true, true},           {"zero", 0, false, false},
        {"empty", 42, true, false}, // an empty value counts as missing
        {"spacedSign", 7, true, true},    {"tooBig", INT_MAX, true, true},
        {"lowest", INT_MIN, true, false}, {"secondEquals", 0, false, false},
        {"missing", 42, true, false},
    };
    TempFolder folder;
    CMySettings settings;
    ASSERT_EQ(settings.setupWithPath(copyFixture(folder, "values.ini").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(settings.getInt32("General", c.key, 42), c.number);
        EXPECT_EQ(settings.getBool("General", c.key, true), c.truthTrue);
        EXPECT_EQ(settings.getBool("General", c.key, false), c.truthFalse);
    }
}

// The store was never set up and so has no text: getString gives -1 and leaves the caller's buffer
// as it was.
TEST(SettingsLookup, AStoreWithoutTextGivesEveryDefault) {
    CMySettings settings;
    char value[16] = "untouched";
    EXPECT_EQ(settings.getString("General", "ShowTrimBox", value, sizeof value), -1);
    EXPECT_STREQ(value, "untouched");
    EXPECT_EQ(settings.getInt32("General", "ShowTrimBox", 42), 42);
    EXPECT_TRUE(settings.getBool("General", "ShowTrimBox", true));
}

// This test relies on nothing in this test program having set up gPrefs before it runs.
TEST(SettingsLookup, TheGlobalStoreIsEmptyUntilStartUpLoadsIt) {
    EXPECT_EQ(gPrefs.text(), nullptr);
    EXPECT_STREQ(gPrefs.path(), "");
    EXPECT_FALSE(gPrefs.getBool("General", "ShowTrimBox", false));
}
