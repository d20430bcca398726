// MyStr and addEllipsisToString: the cases both builds share, compiled into the Windows and the macOS
// test programs alike.
#include "GuardedBuffer.h"
#include "StringTableSetup.h"
#include "foundation/MyStr.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text held, as UTF-8 through getString; "<no text>" when getString writes nothing.
std::string heldText(const MyStr& text) {
    GuardedBuffer buffer(2048);
    text.getString(buffer.data(), buffer.size(), kUTF8Encoding);
    return buffer.untouched() ? "<no text>" : buffer.text();
}

constexpr ASInt16 kEnglish = 0;
constexpr ASInt16 kGerman = 3;

TEST(MyStr, TranslateFlagHoldsTheLocalisedTextOrTheKey) {
    struct Case {
        ASInt16 language;
        const char* text;
        bool translate;
        const char* held;
    };
    const Case cases[] = {
        {kEnglish, "cropToTrimBox", true, "Crop to TrimBox"},
        {kEnglish, "cropToTrimBox", false, "cropToTrimBox"},
        {kEnglish, "aboutMenu\xE2\x80\xA6", true, "Kalvet\xE2\x80\xA6"},
        {kEnglish, "aboutMenu\xE2\x80\xA6", false, "aboutMenu\xE2\x80\xA6"},
        {kEnglish, "showTrimBox:", true, "Show TrimBox:"},
        {kEnglish, "noSuchKey", true, "noSuchKey"},
        {kGerman, "cropToTrimBox", true, "Auf TrimBox beschneiden"},
        {kGerman, "cropToTrimBox", false, "cropToTrimBox"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useStringTable(c.language)) << "language " << c.language;
        MyStr text(c.text, c.translate);
        EXPECT_EQ(heldText(text), c.held)
            << c.text << " translate " << c.translate << " language " << c.language;
    }
}

// Texts of 250 bytes and more are never looked up; they, and the texts just under the limit, are held
// whole, not cut to the lookup's fields.
TEST(MyStr, LongTextsAreHeldWholeWithTheTranslateFlag) {
    ASSERT_TRUE(useStringTable(kEnglish));
    for (size_t length : {249u, 250u, 251u, 255u, 256u, 511u, 512u, 1000u}) {
        for (const std::string& text : {std::string(length, 'k'), std::string(length - 1, 'k') + ":"}) {
            MyStr held(text.c_str(), true);
            EXPECT_EQ(heldText(held), text) << length << " bytes";
        }
    }
}

// Null and bytes that are not strictly valid UTF-8 give no text: every accessor then writes nothing.
TEST(MyStr, NullAndInvalidUTF8GiveNoText) {
    ASSERT_TRUE(useStringTable(kEnglish));
    const char* const cases[] = {
        nullptr,
        "\xC3",             // sequence cut short
        "Gr\xC3(e",         // lead byte without its continuation
        "\x80",             // continuation without a lead byte
        "\xC0\xAF",         // overlong '/'
        "\xE0\x80\xAF",     // overlong '/', three bytes
        "\xED\xA0\x80",     // a UTF-16 surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xFF",
        "ok\xE2\x80", // an ellipsis cut short
    };
    for (const char* bytes : cases) {
        for (bool translate : {false, true}) {
            MyStr text(bytes, translate);
            EXPECT_FALSE(text.hasText());
            GuardedBuffer string(256);
            text.getString(string.data(), string.size(), kUTF8Encoding);
            EXPECT_TRUE(string.untouched());
            text.getString(string.data(), string.size(), kHostEncoding);
            EXPECT_TRUE(string.untouched());
            GuardedBuffer path(kPathSize);
            text.getPath(path.data(), path.size());
            EXPECT_TRUE(path.untouched());
        }
    }
}

TEST(MyStr, EmptyTextWritesTheEmptyString) {
    for (bool translate : {false, true}) {
        MyStr text("", translate);
        EXPECT_TRUE(text.hasText());
        for (ASUns32 encoding : {kUTF8Encoding, kHostEncoding}) {
            GuardedBuffer buffer(8);
            text.getString(buffer.data(), buffer.size(), encoding);
            EXPECT_TRUE(buffer.holdsOnly("")) << "encoding " << encoding;
        }
    }
}

TEST(MyStr, ResetLeavesNoText) {
    MyStr text("abc", false);
    ASSERT_EQ(heldText(text), "abc");
    text.reset();
    EXPECT_FALSE(text.hasText());
    EXPECT_EQ(heldText(text), "<no text>");
    text.reset();
    EXPECT_FALSE(text.hasText());
}

// A text fits when it and its NUL fit. One that would fill the buffer exactly, with no room for the
// NUL, is refused like a longer one: the buffer then holds the empty string and nothing else is written.
TEST(MyStr, GetStringWritesOnlyATextThatFitsWithItsNul) {
    enum Outcome { Written, Emptied, Untouched };
    struct Case {
        const char* text;
        ASUns32 encoding;
        size_t size;
        Outcome outcome;
    };
    const Case cases[] = {
        {"abcdef", kUTF8Encoding, 64, Written},
        {"abcdef", kUTF8Encoding, 7, Written},
        {"abcdef", kUTF8Encoding, 6, Emptied},
        {"abcdef", kUTF8Encoding, 4, Emptied},
        {"abcdef", kHostEncoding, 7, Written},
        {"abcdef", kHostEncoding, 6, Emptied},
        {"abcdef", kHostEncoding, 4, Emptied},
        {"abcdef", kHostEncoding, 1, Emptied},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         kUTF8Encoding, 8, Written},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         kUTF8Encoding, 7, Emptied},
        {"\xF0\x9F\x98\x80", kUTF8Encoding, 5, Written},
        {"\xF0\x9F\x98\x80", kUTF8Encoding, 4, Emptied},
        {"", kUTF8Encoding, 1, Written},
        {"abcdef", kUTF8Encoding, 0, Untouched},
        {"abcdef", 0x7FFF0001, 64, Emptied}, // an encoding code the build does not know
    };
    for (const Case& c : cases) {
        MyStr text(c.text, false);
        GuardedBuffer buffer(c.size);
        text.getString(buffer.data(), buffer.size(), c.encoding);
        std::string label = std::string(c.text) + " into " + std::to_string(c.size);
        if (c.outcome == Written)
            EXPECT_TRUE(buffer.holdsOnly(c.text)) << label << ": " << buffer.text();
        else if (c.outcome == Emptied)
            EXPECT_TRUE(buffer.holdsOnly("")) << label << ": " << buffer.text();
        else
            EXPECT_TRUE(buffer.untouched()) << label;
    }
}

// POSIX paths (which the macOS build passes on as they are) fill the path buffer up to its last byte
// but one.
TEST(MyStr, GetPathFitsKPathSizeWithItsNul) {
    const std::string longest = "/" + std::string(kPathSize - 2, 'p');
    const std::string tooLong = longest + "p";
    GuardedBuffer fits(kPathSize);
    MyStr(longest.c_str(), false).getPath(fits.data(), fits.size());
    EXPECT_TRUE(fits.holdsOnly(longest));
    GuardedBuffer refused(kPathSize);
    MyStr(tooLong.c_str(), false).getPath(refused.data(), refused.size());
    EXPECT_TRUE(refused.holdsOnly(""));
}

TEST(MyStr, AddEllipsisAppendsTheThreeUTF8Bytes) {
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {"", "\xE2\x80\xA6"},
        {"Kalvet", "Kalvet\xE2\x80\xA6"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         "Gr\xC3\xB6\xC3\x9F"
         "e\xE2\x80\xA6"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        GuardedBuffer buffer(text.size() + 4);
        text.copy(buffer.data(), text.size());
        buffer.data()[text.size()] = '\0';
        addEllipsisToString(buffer.data(), buffer.size());
        EXPECT_TRUE(buffer.holdsOnly(c.result)) << c.text;
    }
}

} // namespace
