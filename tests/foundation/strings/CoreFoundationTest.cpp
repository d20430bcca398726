// The Core Foundation stand-in's strings, arrays and file URLs, held to what macOS's own functions do,
// and Core Text's font look-up.
#include "AutoreleasePool.h"

#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>
#include <CoreText/CoreText.h>

#include <string>

namespace {

// The string is created, so the caller owns one reference and releases it with CFRelease.
CFStringRef createUTF8(const char* text) {
    return CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
}

TEST(CoreFoundation, CFSTRGivesOneStringPerText) {
    CFStringRef first = CFSTR("Kalvet");
    CFStringRef second = CFSTR("Kalvet");
    // Equal CFSTR texts must give the same object, so the pointers are compared; a created string
    // with the same text is only CFEqual to it.
    EXPECT_EQ(first, second);
    EXPECT_NE(CFSTR("Kalvet"), CFSTR("Kalvet2"));
    CFStringRef made = createUTF8("Kalvet");
    EXPECT_TRUE(CFEqual(first, made));
    CFRelease(made);
    // The length counts UTF-16 units, not bytes: this 7-byte UTF-8 literal is 5 units long.
    EXPECT_EQ(CFStringGetLength(CFSTR("Gr\xC3\xB6\xC3\x9F"
                                      "e")),
              5);
}

// As on a Mac, where the function takes the text's length first: a null text is the caller's fault.
TEST(CoreFoundationDeathTest, CreateWithCStringCrashesOnANullText) {
    // The empty pattern accepts any message; only the crash itself is expected.
    EXPECT_DEATH(createUTF8(nullptr), "");
}

TEST(CoreFoundation, GetBytesConvertsWholeCharactersWhileTheyFit) {
    struct Case {
        const char* text;
        CFStringEncoding encoding;
        UInt8 lossByte;
        CFIndex bufferSize;
        // converted counts UTF-16 units, while bytes is what lands in the buffer.
        CFIndex converted; // UTF-16 units
        std::string bytes;
    };
    // Only whole characters are written: with 4 bytes, "Gr" and a two-byte sequence fit exactly,
    // giving 3 units, while with 3 bytes that sequence does not fit and 2 are converted. With
    // lossByte 0, conversion stops at the first character the encoding lacks. With a lossByte, one
    // byte replaces each such character, including a four-byte sequence of two units. That is why
    // "a_b" counts 4. An unsupported encoding converts nothing.
    const Case cases[] = {
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         kCFStringEncodingUTF8, 0, 64, 5,
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         kCFStringEncodingUTF8, 0, 4, 3, "Gr\xC3\xB6"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         kCFStringEncodingUTF8, 0, 3, 2, "Gr"},
        {"a\xF0\x9F\x98\x80"
         "b",
         kCFStringEncodingUTF8, 0, 4, 1, "a"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         kCFStringEncodingMacRoman, 0, 64, 5,
         "Gr\x9A\xA7"
         "e"},
        {"a\xC4\x81"
         "b",
         kCFStringEncodingMacRoman, 0, 64, 1, "a"},
        {"a\xC4\x81"
         "b",
         kCFStringEncodingMacRoman, '?', 64, 3, "a?b"},
        {"a\xF0\x9F\x98\x80"
         "b",
         kCFStringEncodingMacRoman, '_', 64, 4, "a_b"},
        // A character with its combining mark is composed first, and counts its two units.
        {"xe\xCC\x81\xC4\x81", kCFStringEncodingMacRoman, '?', 64, 4, "x\x8E?"},
        {"xe\xCC\x81\xC4\x81", kCFStringEncodingMacRoman, 0, 64, 3, "x\x8E"},
        {"xe\xCC\x81", kCFStringEncodingMacRoman, 0, 1, 1, "x"},
        {"abc", 0x0600 /* ASCII: not converted by the stand-in */, '?', 64, 0, ""},
    };
    for (const Case& c : cases) {
        CFStringRef string = createUTF8(c.text);
        UInt8 buffer[64];
        // -1 shows whether CFStringGetBytes wrote the used count at all.
        CFIndex used = -1;
        CFIndex converted = CFStringGetBytes(string, CFRangeMake(0, CFStringGetLength(string)), c.encoding,
                                             c.lossByte, false, buffer, c.bufferSize, &used);
        EXPECT_EQ(converted, c.converted) << c.text << " into " << c.bufferSize;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(used)), c.bytes) << c.text;
        // A null buffer only measures, so the same converted range must need exactly the bytes
        // written above.
        CFIndex measured = -1;
        CFStringGetBytes(string, CFRangeMake(0, converted), c.encoding, c.lossByte, false, nullptr, 0,
                         &measured);
        EXPECT_EQ(measured, used) << c.text;
        CFRelease(string);
    }
}

TEST(CoreFoundation, GetCStringLeavesATooSmallBufferUntouched) {
    CFStringRef string = createUTF8("abcdef");
    char buffer[8] = "#######";
    // "abcdef" needs 7 bytes with its NUL, so 6 is refused, and the buffer must show no partial
    // copy.
    EXPECT_FALSE(CFStringGetCString(string, buffer, 6, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, "#######");
    EXPECT_TRUE(CFStringGetCString(string, buffer, 7, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, "abcdef");
    CFRelease(string);
}

TEST(CoreFoundation, CompareIsLiteralUnlessAskedOtherwise) {
    struct Case {
        const char* first;
        const char* second;
        CFStringCompareFlags options;
        CFComparisonResult result;
    };
    // A literal comparison orders by UTF-16 unit values: 'B' (0x42) comes before 'a' (0x61), and
    // "file10" before "file9" because '1' < '9'. kCFCompareNonliteral makes a composed character
    // equal to its decomposed spelling.
    const Case cases[] = {
        {"abc", "abc", 0, kCFCompareEqualTo},
        {"a", "b", 0, kCFCompareLessThan},
        {"B", "a", 0, kCFCompareLessThan},
        {"B", "a", kCFCompareCaseInsensitive, kCFCompareGreaterThan},
        {"Kalvet", "KALVET", kCFCompareCaseInsensitive, kCFCompareEqualTo},
        {"file10", "file9", 0, kCFCompareLessThan},
        {"file10", "file9", kCFCompareNumerically, kCFCompareGreaterThan},
        {"\xC3\xA9", "e\xCC\x81", 0, kCFCompareGreaterThan},
        {"\xC3\xA9", "e\xCC\x81", kCFCompareNonliteral, kCFCompareEqualTo},
    };
    for (const Case& c : cases) {
        CFStringRef first = createUTF8(c.first);
        CFStringRef second = createUTF8(c.second);
        EXPECT_EQ(CFStringCompare(first, second, c.options), c.result) << c.first << " " << c.second;
        CFRelease(first);
        CFRelease(second);
    }
}

TEST(CoreFoundation, NormalizeChangesTheMutableStringInPlace) {
    CFStringRef composed = createUTF8("\xC3\xA9");
    CFMutableStringRef text = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, composed);
    // Form D splits the single unit into a base letter and a combining mark, which the following
    // lines check.
    CFStringNormalize(text, kCFStringNormalizationFormD);
    ASSERT_EQ(CFStringGetLength(text), 2);
    EXPECT_EQ(CFStringGetCharacterAtIndex(text, 0), 'e');
    EXPECT_EQ(CFStringGetCharacterAtIndex(text, 1), 0x0301);
    CFStringNormalize(text, kCFStringNormalizationFormC);
    EXPECT_TRUE(CFEqual(text, composed));
    EXPECT_EQ(CFStringGetLength(composed), 1); // the copy was changed, not its source
    CFRelease(text);
    CFRelease(composed);
}

TEST(CoreFoundation, ArraysOfObjectsKeepTheirObjects) {
    CFStringRef made = createUTF8("kept");
    const void* values[] = {CFSTR("first"), made};
    // kCFTypeArrayCallBacks make the array retain each value it holds.
    CFArrayRef array = CFArrayCreate(kCFAllocatorDefault, values, 2, &kCFTypeArrayCallBacks);
    CFRelease(made); // the array holds its own reference
    ASSERT_EQ(CFArrayGetCount(array), 2);
    EXPECT_EQ(CFArrayGetValueAtIndex(array, 0), CFSTR("first"));
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(array, 1), CFSTR("kept")));
    // Indexes outside 0 to count - 1 are expected to give null here.
    EXPECT_EQ(CFArrayGetValueAtIndex(array, 2), nullptr);
    EXPECT_EQ(CFArrayGetValueAtIndex(array, -1), nullptr);
    CFRelease(array);

    int plain = 7;
    const void* pointers[] = {nullptr, &plain};
    // Without callbacks the values are stored as bare pointers and never retained, so null and
    // non-object pointers are allowed.
    CFArrayRef raw = CFArrayCreate(kCFAllocatorDefault, pointers, 2, nullptr);
    ASSERT_EQ(CFArrayGetCount(raw), 2);
    EXPECT_EQ(CFArrayGetValueAtIndex(raw, 0), nullptr);
    EXPECT_EQ(CFArrayGetValueAtIndex(raw, 1), &plain);
    CFRelease(raw);
}

// Core Foundation does not check for NULL where it wants an object: on a Mac these crash, and so they
// do here, with Core Foundation's message.
TEST(CoreFoundationDeathTest, NullWhereAnObjectIsWantedCrashesAsOnAMac) {
    // The threadsafe style runs the test binary again from the start for each death statement,
    // instead of forking the current process.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The parentheses are escaped because the expected message is a regular expression.
    EXPECT_DEATH(CFRetain(nullptr), "CFRetain\\(\\) called with NULL");
    EXPECT_DEATH(CFRelease(nullptr), "CFRelease\\(\\) called with NULL");
    EXPECT_DEATH(CFEqual(CFSTR(""), nullptr), "CFEqual\\(\\) called with NULL");
    EXPECT_DEATH(CFStringGetLength(nullptr), "CFStringGetLength\\(\\) called with NULL");
    char buffer[8];
    EXPECT_DEATH(CFStringGetCString(nullptr, buffer, sizeof buffer, kCFStringEncodingUTF8),
                 "CFStringGetCString\\(\\) called with NULL");
    // Valid arguments still work normally after the death statements.
    EXPECT_TRUE(CFEqual(CFSTR("a"), CFSTR("a")));
}

// Core Text never answers a font name with nil: a name it does not know falls back to a system font.
TEST(CoreText, AnUnknownFontNameFallsBackToAFont) {
    // An unknown name, a name written without its space, and the empty string must all give a
    // usable 11-point font.
    for (CFStringRef name : {CFSTR("No Such Font Kalvet 1.60"), CFSTR("LucidaGrande"), CFSTR("")}) {
        // A null matrix means the identity transform.
        CTFontRef font = CTFontCreateWithName(name, 11, nullptr);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(CTFontGetSize(font), 11);
        CFStringRef family = CTFontCopyFamilyName(font);
        ASSERT_NE(family, nullptr);
        EXPECT_GT(CFStringGetLength(family), 0);
        CFRelease(family);
        CFRelease(font);
    }
}

// "<null>" marks a URL that could not be made, and "<too long>" a path that needs more than 1024
// bytes; resolving against the base turns relative URLs into absolute paths.
std::string pathOf(CFURLRef url) {
    char path[1024];
    if (url == nullptr)
        return "<null>";
    return CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path)
               ? path
               : "<too long>";
}

TEST(CoreFoundation, FileSystemPathsInBothStylesRelativeToABase) {
    // The base is marked as a folder, so relative paths resolve inside /base and do not replace
    // its last component.
    CFURLRef base =
        CFURLCreateWithFileSystemPath(kCFAllocatorDefault, CFSTR("/base"), kCFURLPOSIXPathStyle, true);
    struct Case {
        CFStringRef path;
        CFURLPathStyle style;
        const char* result;
    };
    // In HFS style, a leading ':' or a bare name is relative, while "Data:a" names a volume and
    // becomes /Volumes/Data/a. Windows style and an empty path are expected to give no URL.
    const Case cases[] = {
        {CFSTR(":a:b.pdf"), kCFURLHFSPathStyle, "/base/a/b.pdf"},
        {CFSTR("b.pdf"), kCFURLHFSPathStyle, "/base/b.pdf"},
        {CFSTR("Data:a"), kCFURLHFSPathStyle, "/Volumes/Data/a"},
        {CFSTR("a/b.pdf"), kCFURLPOSIXPathStyle, "/base/a/b.pdf"},
        {CFSTR("/a/b.pdf"), kCFURLPOSIXPathStyle, "/a/b.pdf"},
        {CFSTR("C:\\a"), kCFURLWindowsPathStyle, "<null>"},
        {CFSTR(""), kCFURLHFSPathStyle, "<null>"},
    };
    for (const Case& c : cases) {
        CFURLRef url =
            CFURLCreateWithFileSystemPathRelativeToBase(kCFAllocatorDefault, c.path, c.style, false, base);
        EXPECT_EQ(pathOf(url), c.result);
        if (url != nullptr)
            CFRelease(url);
    }
    CFRelease(base);
}

TEST(CoreFoundation, FileSystemRepresentationLeavesATooSmallBufferUntouched) {
    CFURLRef url =
        CFURLCreateWithFileSystemPath(kCFAllocatorDefault, CFSTR("/abc"), kCFURLPOSIXPathStyle, false);
    UInt8 buffer[8] = {'#', '#', '#', '#', '#', '#', '#', 0};
    // "/abc" needs 5 bytes with its NUL, so 4 is refused, and the buffer must not be touched at
    // all.
    EXPECT_FALSE(CFURLGetFileSystemRepresentation(url, true, buffer, 4));
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "#######");
    EXPECT_TRUE(CFURLGetFileSystemRepresentation(url, true, buffer, 5));
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "/abc");
    CFRelease(url);
}

TEST(CoreFoundation, AutoreleaseHandsTheReferenceToThePool) {
    CFStringRef string = createUTF8("pooled");
    {
        AutoreleasePool pool;
        // The extra retain is the reference handed to the pool; the creator's own reference
        // survives the pool's release.
        CFRetain(string);
        // CFAutorelease must return the very object it was given.
        EXPECT_EQ(CFAutorelease(string), string);
    }
    EXPECT_TRUE(CFEqual(string, CFSTR("pooled"))); // still alive: the pool released only its reference
    CFRelease(string);
}

} // namespace
