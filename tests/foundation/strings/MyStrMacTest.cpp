// MyStr in the macOS build: Mac Roman, paths (classic colon paths and composed form), normalize, and
// the Core Foundation helpers CreateCFString, stringWithCString and stringsAreEqual.
#include "AutoreleasePool.h"
#include "GuardedBuffer.h"
#include "HostEncodingCases.h"
#include "StringTableSetup.h"
#include "foundation/MyStr.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <string.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Null gives "<null>", and a string CFStringGetCString cannot fit as UTF-8 with its NUL into 2048
// bytes gives "<not UTF-8>", so an expectation fails on a marker instead of reading a bad buffer.
std::string utf8Of(CFStringRef string) {
    if (string == nullptr)
        return "<null>";
    char bytes[2048];
    return CFStringGetCString(string, bytes, sizeof bytes, kCFStringEncodingUTF8) ? bytes : "<not UTF-8>";
}

// Reads the MyStr through its cfString rather than through getString as MyStrTest.cpp does, so
// normalize is checked on the Core Foundation string itself; a null cfString shows as "<null>".
std::string heldText(const MyStr& text) {
    return utf8Of(text.cfString());
}

// The base of the relative classic paths in GetPathGivesThePosixPath; when getcwd fails, the
// marker makes those cases fail visibly.
std::string currentFolder() {
    char folder[4096];
    return getcwd(folder, sizeof folder) != nullptr ? folder : "<no current folder>";
}

// Mac Roman bytes (HostEncodingCases.h), read back through Core Foundation to the same string.
TEST(MyStrMac, HostEncodingIsMacRomanAndComesBack) {
    // The last of kHostEncodingCases is translated, so the table must be loaded before the loop;
    // language 0 turns "aboutMenu…" into "Kalvet…", whose ellipsis must become 0xC9.
    ASSERT_TRUE(useStringTable(0));
    checkHostEncoding([](const std::string& bytes, const MyStr& text) {
        // The bytes are read as plain Mac Roman with no byte-order mark; the created string is
        // owned here and released once compared.
        CFStringRef back =
            CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
                                    static_cast<CFIndex>(bytes.size()), kCFStringEncodingMacRoman, false);
        bool same = CFEqual(back, text.cfString());
        CFRelease(back);
        return same;
    });
}

// As a Mac converts: composed first (e and a combining acute are é, 0x8E), and with the characters
// only Apple's table has: the ohm sign as the omega 0xBD, the Apple logo U+F8FF as 0xF0.
TEST(MyStrMac, HostEncodingIsWhatAMacWrites) {
    struct Case {
        const char* text;
        const char* bytes;
    };
    // Each input is decomposed or uses a character only Apple's mapping has, so a getString that
    // encoded before composing would write "e?" for "e" plus the acute instead of the one byte
    // 0x8E.
    const Case cases[] = {
        {"e\xCC\x81", "\x8E"},    {"Caf\x65\xCC\x81 \xC3\xA9", "Caf\x8E \x8E"},
        {"A\xCC\x8A", "\x81"},    {"\xE2\x84\xA6", "\xBD"},
        {"\xEF\xA3\xBF", "\xF0"}, {"10 \xE2\x84\xA6 \xEF\xA3\xBF", "10 \xBD \xF0"},
    };
    for (const Case& c : cases) {
        // A fresh guarded buffer for each case, so bytes left by one case cannot make the next one
        // pass.
        GuardedBuffer buffer(64);
        MyStr(c.text, false).getString(buffer.data(), buffer.size(), kHostEncoding);
        EXPECT_TRUE(buffer.holdsOnly(c.bytes)) << c.text << ": " << buffer.text();
    }
}

// A character Mac Roman lacks becomes '?', as in the Windows build.
TEST(MyStrMac, CharactersOutsideMacRomanBecomeQuestionMarks) {
    // The emoji is four UTF-8 bytes but one character, and the expected "d?ta ?.pdf" shows that it
    // yields a single '?', not four.
    MyStr text("d\xC4\x81ta \xF0\x9F\x98\x80.pdf", false);
    GuardedBuffer buffer(64);
    text.getString(buffer.data(), buffer.size(), kHostEncoding);
    EXPECT_TRUE(buffer.holdsOnly("d?ta ?.pdf")) << buffer.text();
}

TEST(MyStrMac, GetPathGivesThePosixPath) {
    const std::string here = currentFolder();
    struct Case {
        const char* text;
        std::string path;
    };
    // In the classic cases the volume name matches without regard to case, a trailing colon adds
    // no trailing slash, a '/' inside a name becomes ':', and each extra colon goes up one folder
    // as "..".
    const std::vector<Case> cases = {
        {"/Users/j\xC3\xB6rg/Gr\xC3\xB6\xC3\x9F"
         "e.pdf",
         "/Users/j\xC3\xB6rg/Gr\xC3\xB6\xC3\x9F"
         "e.pdf"},
        // POSIX paths in composed form: e + combining acute is é, A + ring is Å, the Ångström sign is Å.
        {"/tmp/e\xCC\x81t\xC3\xA9", "/tmp/\xC3\xA9t\xC3\xA9"},
        {"/A\xCC\x8A/\xE2\x84\xAB", "/\xC3\x85/\xC3\x85"},
        // Classic paths: the startup volume is "/", any other volume is mounted under /Volumes.
        {"Macintosh HD:Users:x:Report 2024.pdf", "/Users/x/Report 2024.pdf"},
        {"macintosh hd:Users:", "/Users"},
        {"Macintosh HD:", "/"},
        {"Backup:Projects:a.pdf", "/Volumes/Backup/Projects/a.pdf"},
        {"Macintosh HD:Users:a/b.pdf", "/Users/a:b.pdf"},
        {"Macintosh HD:Users:x::y", "/Users/x/../y"},
        {"Macintosh HD:Users:Gr\xC3\xB6\xC3\x9F"
         "e",
         "/Users/Gr\xC3\xB6\xC3\x9F"
         "e"},
        // Relative classic paths start from the current folder.
        {":docs:a.pdf", here + "/docs/a.pdf"},
        {"a.pdf", here + "/a.pdf"},
        {"::a.pdf", here + "/../a.pdf"},
    };
    for (const Case& c : cases) {
        // The buffer is kPathSize long, the size getPath is meant for, so a path that overran it
        // would reach the guards.
        GuardedBuffer buffer(kPathSize);
        MyStr(c.text, false).getPath(buffer.data(), buffer.size());
        EXPECT_TRUE(buffer.holdsOnly(c.path)) << c.text << ": " << buffer.text();
    }
}

// In the macOS build an empty text gives no path at all, not even a NUL, unlike getString, which
// writes the empty string.
TEST(MyStrMac, GetPathOfAnEmptyTextWritesNothing) {
    GuardedBuffer buffer(kPathSize);
    MyStr("", false).getPath(buffer.data(), buffer.size());
    EXPECT_TRUE(buffer.untouched());
}

TEST(MyStrMac, ClassicPathTooLongForThePathBufferGivesTheEmptyString) {
    // Worked sizes: "Macintosh HD:" and kPathSize - 2 'p' give "/" and the same p's, kPathSize - 1
    // bytes, whose NUL fills the buffer exactly; one more 'p' needs kPathSize + 1 bytes, so
    // getPath writes only the empty string.
    const std::string longest = "Macintosh HD:" + std::string(kPathSize - 2, 'p');
    const std::string tooLong = longest + "p";
    GuardedBuffer fits(kPathSize);
    MyStr(longest.c_str(), false).getPath(fits.data(), fits.size());
    EXPECT_TRUE(fits.holdsOnly("/" + std::string(kPathSize - 2, 'p')));
    GuardedBuffer refused(kPathSize);
    MyStr(tooLong.c_str(), false).getPath(refused.data(), refused.size());
    EXPECT_TRUE(refused.holdsOnly(""));
}

// The Ångström sign becomes the letter Å, text already composed stays as it is, and the empty text
// stays empty; a MyStr made from null still has no text after normalize.
TEST(MyStrMac, NormalizeGivesTheComposedForm) {
    struct Case {
        const char* text;
        const char* composed;
    };
    const Case cases[] = {
        {"e\xCC\x81", "\xC3\xA9"},
        {"\xE2\x84\xAB", "\xC3\x85"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {"", ""},
    };
    for (const Case& c : cases) {
        MyStr text(c.text, false);
        text.normalize();
        EXPECT_EQ(heldText(text), c.composed) << c.text;
    }
    MyStr none(nullptr, false);
    none.normalize();
    EXPECT_FALSE(none.hasText());
}

// CreateCFString follows MyStr's rule: a translated key gives the table's text, null and the
// overlong '/' give a null string ("<null>"), and the empty text gives an empty string, not null.
TEST(MyStrMac, CreateCFStringFollowsTheRuleOfMyStr) {
    ASSERT_TRUE(useStringTable(0));
    struct Case {
        const char* text;
        bool translate;
        const char* string;
    };
    const Case cases[] = {
        {"cropToTrimBox", true, "Crop to TrimBox"},
        {"cropToTrimBox", false, "cropToTrimBox"},
        {"", true, ""},
        {nullptr, true, "<null>"},
        {"\xC0\xAF", false, "<null>"},
    };
    for (const Case& c : cases) {
        CFStringRef string = CreateCFString(c.text, c.translate);
        EXPECT_EQ(utf8Of(string), c.string) << (c.text != nullptr ? c.text : "null");
        // Only a string that was created is released; a null result has nothing to release.
        if (string != nullptr)
            CFRelease(string);
    }
}

TEST(MyStrMac, StringWithCStringReadsUTF8) {
    // The pool stays for the whole test around the strings stringWithCString returns, none of
    // which the test releases itself.
    AutoreleasePool pool;
    CFStringRef string = stringWithCString("Gr\xC3\xB6\xC3\x9F"
                                           "e");
    // Five characters, with ö and ß one UTF-16 unit each: the seven bytes are read as UTF-8,
    // whereas reading them as Mac Roman would give seven characters.
    ASSERT_EQ(CFStringGetLength(string), 5);
    const UniChar expected[] = {'G', 'r', 0xF6, 0xDF, 'e'};
    for (CFIndex i = 0; i < 5; ++i)
        EXPECT_EQ(CFStringGetCharacterAtIndex(string, i), expected[i]) << i;
    EXPECT_EQ(CFStringGetLength(stringWithCString("")), 0);
    EXPECT_NE(stringWithCString(""), nullptr);
    EXPECT_EQ(stringWithCString(nullptr), nullptr);
    // A UTF-16 surrogate written as UTF-8 is refused with null, while the empty text gives a
    // string that is not null.
    EXPECT_EQ(stringWithCString("\xED\xA0\x80"), nullptr);
}

TEST(MyStrMac, StringsAreEqualFindsTheSameOrAnEqualString) {
    // stringsAreEqual must match an equal string, not only the same object, yet differ on case and
    // normalisation form; a null string matches only a null entry, and an empty or null array
    // never matches.
    CFStringRef ok = CFSTR("OK");
    CFStringRef decomposed =
        CFStringCreateWithCString(kCFAllocatorDefault, "e\xCC\x81", kCFStringEncodingUTF8);
    CFStringRef okCopy = CFStringCreateWithCString(kCFAllocatorDefault, "OK", kCFStringEncodingUTF8);
    CFStringRef composed = CFStringCreateWithCString(kCFAllocatorDefault, "\xC3\xA9", kCFStringEncodingUTF8);
    // The copy must be a separate object, or the "an equal string" case would only test identity
    // again.
    ASSERT_NE(ok, okCopy);
    const void* strings[] = {CFSTR("Cancel"), ok, decomposed};
    CFArrayRef array = CFArrayCreate(kCFAllocatorDefault, strings, 3, &kCFTypeArrayCallBacks);
    const void* withNull[] = {CFSTR("Cancel"), nullptr};
    // Null callbacks let the array hold a null entry, which the type callbacks would try to
    // retain; the CFSTR constant beside it needs no retain.
    CFArrayRef arrayWithNull = CFArrayCreate(kCFAllocatorDefault, withNull, 2, nullptr);
    CFArrayRef empty = CFArrayCreate(kCFAllocatorDefault, nullptr, 0, &kCFTypeArrayCallBacks);
    struct Case {
        CFStringRef string;
        CFArrayRef strings;
        bool equal;
        const char* what;
    };
    const Case cases[] = {
        {ok, array, true, "the same object"},
        {okCopy, array, true, "an equal string"},
        {CFSTR("ok"), array, false, "another case"},
        {composed, array, false, "another normalisation form"},
        {CFSTR("Cancel"), arrayWithNull, true, "an equal string beside null"},
        {nullptr, array, false, "null among strings"},
        {nullptr, arrayWithNull, true, "null among null"},
        {CFSTR(""), arrayWithNull, false, "the empty string is not null"},
        {ok, empty, false, "an empty array"},
        {ok, nullptr, false, "no array"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringsAreEqual(c.string, c.strings), c.equal) << c.what;
    // Only what the Create calls made is released; the CFSTR constants are not.
    for (CFTypeRef made : {(CFTypeRef)decomposed, (CFTypeRef)okCopy, (CFTypeRef)composed, (CFTypeRef)array,
                           (CFTypeRef)arrayWithNull, (CFTypeRef)empty})
        CFRelease(made);
}

} // namespace
