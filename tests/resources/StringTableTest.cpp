// The resource loader's language fallback, setupMyStrings, getString and translateString, with one
// table of cases for both builds, on the test tables of tests/resources/tables and on the plug-in's own.
#include "TestTables.h"

#include "foundation/MyAlloc.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The copy `data` holds exactly the fixture `fileName`, followed by two zero bytes.
void expectCopyOf(const char* data, const char* fileName) {
    // std::string(data) stops at the first zero byte, so the equality also proves
    // data[expected.size()] is zero, given a fixture with no zero of its own. The index check
    // after it covers the second zero.
    const std::string expected = tableFile(fileName);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data), expected);
    EXPECT_EQ(data[expected.size() + 1], '\0');
}

// One call to the three-argument getResourceData: name, suffix (null for none) and type. `file`
// names the fixture the copy must equal.
struct NamedResourceCase {
    std::string name;
    const char* resource;
    const char* suffix;
    const char* type;
    const char* file; // null: no such resource
};

// Lets gtest print only the case's name for a failing parameter instead of its raw bytes.
void PrintTo(const NamedResourceCase& c, std::ostream* os) {
    *os << c.name;
}

// "NoResourceWithoutSuffix" shows that a null suffix never falls back to a suffixed file.
// "OtherType" shows that the type counts in the lookup as much as the name.
const NamedResourceCase kNamedResourceCases[] = {
    {"WithSuffix", "Lang", "_D", "xml", "Lang_D.xml"},
    {"NullSuffixIsNone", "MyStrings", nullptr, "xml", "MyStrings.xml"},
    {"NoResourceWithoutSuffix", "Lang", nullptr, "xml", nullptr},
    {"OtherType", "Lang", "_D", "ini", nullptr},
    {"UnknownSuffix", "Lang", "_X", "xml", nullptr},
};

class NamedResourceTest : public TablesCaseTest<NamedResourceCase> {};

TEST_P(NamedResourceTest, CopiesTheResourceByNameSuffixAndType) {
    const NamedResourceCase& c = GetParam();
    ASSERT_TRUE(useTables(Tables::Test));
    char* data = getResourceData(c.resource, c.suffix, c.type);
    if (c.file != nullptr)
        expectCopyOf(data, c.file);
    else
        EXPECT_EQ(data, nullptr);
    // Released with myfree whichever branch ran, so also when data is null.
    myfree(data);
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedResourceTest, ::testing::ValuesIn(kNamedResourceCases), CaseName());

// The cases use the language codes 0, 1, 3 and 5 for the English, French, German and Dutch files.
struct FallbackCase {
    std::string name;
    const char* resource;
    ASInt16 language;
    const char* file; // null: none found
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

// "MyStrings" has a suffix-less file and "_E", "_D"; "Lang" has "_E", "_D", "_F", "_N";
// "English" only "_E"; "Absent" nothing.
const FallbackCase kFallbackCases[] = {
    {"NoSuffixWinsEnglish", "MyStrings", 0, "MyStrings.xml"},
    {"NoSuffixWinsFrench", "MyStrings", 1, "MyStrings.xml"},
    {"NoSuffixWinsGerman", "MyStrings", 3, "MyStrings.xml"},
    {"NoSuffixWinsDutch", "MyStrings", 5, "MyStrings.xml"},
    {"EnglishCode", "Lang", 0, "Lang_E.xml"},
    {"FrenchCode", "Lang", 1, "Lang_F.xml"},
    {"GermanCode", "Lang", 3, "Lang_D.xml"},
    {"DutchCode", "Lang", 5, "Lang_N.xml"},
    {"UnknownCodeReadsEnglish", "Lang", 2, "Lang_E.xml"},
    {"NegativeCodeReadsEnglish", "Lang", -1, "Lang_E.xml"},
    {"FrenchFallsBackToEnglish", "English", 1, "English_E.xml"},
    {"GermanFallsBackToEnglish", "English", 3, "English_E.xml"},
    {"DutchFallsBackToEnglish", "English", 5, "English_E.xml"},
    {"NothingInEnglish", "Absent", 0, nullptr},
    {"NothingInGerman", "Absent", 3, nullptr},
};

class FallbackTest : public TablesCaseTest<FallbackCase> {};

// This overload tries the suffix-less file first, then the language's suffix, then "_E". For
// example, "English" with 3 has no English.xml and no English_D.xml, so English_E.xml comes back;
// codes 2 and -1 have no suffix of their own.
TEST_P(FallbackTest, FirstFoundOfNameLanguageEnglish) {
    const FallbackCase& c = GetParam();
    ASSERT_TRUE(useTables(Tables::Test));
    char* data = getResourceData(c.resource, "xml", c.language);
    if (c.file != nullptr)
        expectCopyOf(data, c.file);
    else
        EXPECT_EQ(data, nullptr);
    myfree(data);
}

INSTANTIATE_TEST_SUITE_P(Cases, FallbackTest, ::testing::ValuesIn(kFallbackCases), CaseName());

// `length` bytes of the 300-byte text of the test table's key "long".
std::string longText(size_t length) {
    // Repeating the ten digits and cutting gives the same bytes for any length: longText(250) is
    // 25 copies of "0123456789".
    std::string text;
    while (text.size() < length)
        text += "0123456789";
    return text.substr(0, length);
}

struct LookupCase {
    std::string name;
    Tables tables;
    ASInt16 language;
    std::string key;
    std::string text;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<LookupCase> lookupCases() {
    // A 65-character key is one longer than the 64-character names the element reader looks for,
    // so it is never found.
    const std::string key65(65, 'k');
    const std::string key300(300, 'k');
    // A key with no text, or one not found, comes back as itself, cut to 250 bytes. French and
    // Dutch read English because the real tables hold only English and German. Keys match in any
    // case.
    return {
        {"German", Tables::Real, 3, "cropToTrimBox", "Auf TrimBox beschneiden"},
        {"English", Tables::Real, 0, "cropToTrimBox", "Crop to TrimBox"},
        {"FrenchReadsEnglish", Tables::Real, 1, "cropToTrimBox", "Crop to TrimBox"},
        {"DutchReadsEnglish", Tables::Real, 5, "showTrimBox", "Show TrimBox"},
        {"KeyInCapitals", Tables::Real, 3, "CROPTOTRIMBOX", "Auf TrimBox beschneiden"},
        {"SettingsWriteErrorEnglish", Tables::Real, 0, "writePrefsErr", "The settings could not be saved."},
        {"SettingsWriteErrorGerman", Tables::Real, 3, "writePrefsErr",
         "Die Einstellungen konnten nicht gespeichert werden."},
        {"MissingKeyIsShown", Tables::Real, 0, "noSuchKey", "noSuchKey"},
        {"EmptyKey", Tables::Real, 0, "", ""},
        {"NoSuffixTableForGerman", Tables::Test, 3, "table", "MyStrings"},
        {"NoSuffixTableForFrench", Tables::Test, 1, "ok", "Okay"},
        {"LongTextCut", Tables::Test, 0, "long", longText(250)},
        {"EmptyTextShowsKey", Tables::Test, 0, "empty", "empty"},
        {"Key65ShowsKey", Tables::Test, 0, key65, key65},
        {"Key300ShownCut", Tables::Test, 0, key300, key300.substr(0, 250)},
    };
}

class LookupTest : public TablesCaseTest<LookupCase> {};

TEST_P(LookupTest, getStringGivesTextOrKey) {
    const LookupCase& c = GetParam();
    ASSERT_TRUE(useTables(c.tables));
    // setupMyStrings picks its table from gLanguage, so the language must be set before it runs.
    gLanguage = c.language;
    ASSERT_EQ(setupMyStrings(), 0);
    std::vector<char> out(251); // the least a caller provides
    getString(c.key.c_str(), out.data(), out.size());
    EXPECT_EQ(std::string(out.data()), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupTest, ::testing::ValuesIn(lookupCases()), CaseName());

// translateString writes its result to `out` and also changes `text` in place, so keyLeft is what
// the input buffer holds afterwards.
struct TranslateCase {
    std::string name;
    Tables tables;
    std::string text;
    std::string shown;
    std::string keyLeft; // what translateString leaves of `text`
};

void PrintTo(const TranslateCase& c, std::ostream* os) {
    *os << c.name;
}

#if defined(KALVET_PLATFORM_WIN)
// On Windows a trailing question mark is cut off like a colon and the key is translated. Elsewhere
// it stays part of the key, which is then not found and is shown unchanged.
const char* const kQuestionShown = "Show TrimBox?";
const char* const kQuestionKeyLeft = "showTrimBox";
#else
const char* const kQuestionShown = "showTrimBox?";
const char* const kQuestionKeyLeft = "showTrimBox?";
#endif

// The mark is a trailing colon or the UTF-8 ellipsis, and only the last one is taken off. A lone
// ellipsis stays whole, while a lone colon leaves an empty key. A key that is not found is shown
// with its mark.
std::vector<TranslateCase> translateCases() {
    return {
        {"Colon", Tables::Real, "showTrimBox:", "Show TrimBox:", "showTrimBox"},
        {"Ellipsis", Tables::Real, "aboutMenu\xE2\x80\xA6", "Kalvet\xE2\x80\xA6", "aboutMenu"},
        {"NoMark", Tables::Real, "cropToTrimBox", "Crop to TrimBox", "cropToTrimBox"},
        {"LoneEllipsisIsAKey", Tables::Real, "\xE2\x80\xA6", "\xE2\x80\xA6", "\xE2\x80\xA6"},
        {"ShortestEllipsisCut", Tables::Real, "x\xE2\x80\xA6", "x\xE2\x80\xA6", "x"},
        {"MissingKeyKeepsColon", Tables::Real, "noSuchKey:", "noSuchKey:", "noSuchKey"},
        {"MissingKeyKeepsEllipsis", Tables::Real, "noSuchKey\xE2\x80\xA6", "noSuchKey\xE2\x80\xA6",
         "noSuchKey"},
        {"LoneColon", Tables::Real, ":", ":", ""},
        {"OnlyOneMarkCut", Tables::Real, "showTrimBox::", "showTrimBox::", "showTrimBox:"},
        {"ColonAfterEllipsis", Tables::Real,
         "aboutMenu\xE2\x80\xA6:", "aboutMenu\xE2\x80\xA6:", "aboutMenu\xE2\x80\xA6"},
        {"QuestionMark", Tables::Real, "showTrimBox?", kQuestionShown, kQuestionKeyLeft},
        {"LongTextKeepsColon", Tables::Test, "long:", longText(250) + ":", "long"},
    };
}

class TranslateTest : public TablesCaseTest<TranslateCase> {};

TEST_P(TranslateTest, MarkStaysOutsideTheKey) {
    const TranslateCase& c = GetParam();
    ASSERT_TRUE(useTables(c.tables));
    ASSERT_EQ(setupMyStrings(), 0);
    std::vector<char> text(c.text.begin(), c.text.end());
    text.push_back('\0');
    // 512 bytes leave room for the 250 bytes of the long text plus its mark, as
    // "LongTextKeepsColon" needs.
    std::vector<char> out(512);
    translateString(text.data(), out.data(), out.size());
    EXPECT_EQ(std::string(out.data()), c.shown);
    EXPECT_EQ(std::string(text.data()), c.keyLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslateTest, ::testing::ValuesIn(translateCases()), CaseName());

// A second setupMyStrings after a change of language loads the English table in place of the
// German one.
TEST_F(TablesTest, GermanThenEnglishTableReplacesTheFirst) {
    ASSERT_TRUE(useTables(Tables::Real));
    char out[251];
    gLanguage = 3;
    ASSERT_EQ(setupMyStrings(), 0);
    getString("showTrimBox", out, sizeof out);
    EXPECT_STREQ(out, "TrimBox anzeigen");
    gLanguage = 0;
    ASSERT_EQ(setupMyStrings(), 0);
    getString("showTrimBox", out, sizeof out);
    EXPECT_STREQ(out, "Show TrimBox");
}

TEST_F(TablesTest, WithoutTableEveryKeyIsShown) {
    ASSERT_TRUE(useTables(Tables::Real));
    ASSERT_EQ(setupMyStrings(), 0);
    ASSERT_TRUE(useTables(Tables::None));
    // With no table to be found setupMyStrings returns -1, and the real table loaded just before
    // is no longer used. Keys come back as themselves, and translateString keeps the mark.
    EXPECT_EQ(setupMyStrings(), -1);
    char out[251];
    getString("cropToTrimBox", out, sizeof out);
    EXPECT_STREQ(out, "cropToTrimBox");
    char text[] = "showTrimBox:";
    char shown[512];
    translateString(text, shown, sizeof shown);
    EXPECT_STREQ(shown, "showTrimBox:");
}

} // namespace
