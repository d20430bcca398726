// stringForKey: the whole text of a key as a platform string, or the caller's default.
#import <Foundation/Foundation.h>

#include "../TestTables.h"

#include "resources/StringTable.h"

#include <CoreFoundation/CoreFoundation.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct StringForKeyCase {
    std::string name;
    Tables tables;
    ASInt16 language;
    std::string key;
    const char* text; // null: the default comes back
};

void PrintTo(const StringForKeyCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kLong300 = [] {
    std::string text;
    while (text.size() < 300)
        text += "0123456789";
    return text;
}();
const std::string kKey65(65, 'k');

std::vector<StringForKeyCase> stringForKeyCases() {
    return {
        {"German", Tables::Real, 3, "cropToTrimBox", "Auf TrimBox beschneiden"},
        {"KeyInCapitals", Tables::Real, 0, "CROPTOTRIMBOX", "Crop to TrimBox"},
        {"ReadAsUtf8", Tables::Real, 3, "copyright",
         "Copyright \xC2\xA9 %d Brenholt. Alle Rechte vorbehalten."},
        {"LongTextWhole", Tables::Test, 0, "long", kLong300.c_str()},
        {"EmptyTextIsText", Tables::Test, 0, "empty", ""},
        {"MissingKeyGivesDefault", Tables::Real, 0, "noSuchKey", nullptr},
        {"Key65GivesDefault", Tables::Test, 0, kKey65, nullptr},
        {"NoTableGivesDefault", Tables::None, 0, "ok", nullptr},
    };
}

// The UTF-8 bytes of a platform string.
std::string utf8(CFStringRef string) {
    std::vector<char> bytes(4096);
    if (!CFStringGetCString(string, bytes.data(), (CFIndex)bytes.size(), kCFStringEncodingUTF8))
        return "(not convertible)";
    return bytes.data();
}

class StringForKeyTest : public TablesCaseTest<StringForKeyCase> {};

TEST_P(StringForKeyTest, WholeTextOrDefault) {
    const StringForKeyCase& c = GetParam();
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    ASSERT_TRUE(useTables(c.tables));
    gLanguage = c.language;
    setupMyStrings();
    NSString* key = [NSString stringWithUTF8String:c.key.c_str()];
    CFStringRef fallback = (CFStringRef) @"(default)";

    CFStringRef result = stringForKey((CFStringRef)key, fallback);

    if (c.text == nullptr) {
        EXPECT_EQ(result, fallback);
    } else {
        ASSERT_NE(result, nullptr);
        EXPECT_NE(result, fallback);
        EXPECT_EQ(utf8(result), c.text);
    }
    [pool release];
}

INSTANTIATE_TEST_SUITE_P(Cases, StringForKeyTest, ::testing::ValuesIn(stringForKeyCases()), CaseName());

// The same 300-byte text through both lookups: cut by getString, whole from stringForKey.
TEST_F(TablesTest, LongTextCutByGetStringWholeFromStringForKey) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    ASSERT_TRUE(useTables(Tables::Test));
    ASSERT_EQ(setupMyStrings(), 0);
    char out[251];
    getString("long", out, sizeof out);
    CFStringRef whole = stringForKey((CFStringRef) @"long", (CFStringRef) @"(default)");
    EXPECT_EQ(std::string(out), kLong300.substr(0, 250));
    EXPECT_EQ(utf8(whole), kLong300);
    [pool release];
}

} // namespace
