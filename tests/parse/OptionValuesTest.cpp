// The plain values of options: whole and decimal numbers within their ranges (--page, --max-memory,
// --zoom, --timeout), versions (--host-version, --table), the window's size (--size) and the editor's
// languages (--language).
#include "host/parse/OptionValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parser takes whole numbers in 1 to 100, both ends included. The cases show which texts it
// takes: a leading "+" or leading space is read, while a trailing space, a unit, an exponent, hex,
// a decimal point or a number too long for a long is refused.
TEST(OptionValues, WholeNumbersWithinTheirRange) {
    const struct {
        const char* text;
        bool read;
        long value;
    } cases[] = {
        {"1", true, 1},     {"12", true, 12},   {"+12", true, 12},
        {" 12", true, 12},  {"100", true, 100}, {"0", false, 0},
        {"101", false, 0},  {"-1", false, 0},   {"", false, 0},
        {"12 ", false, 0},  {"12px", false, 0}, {"1e2", false, 0},
        {"0x10", false, 0}, {"1.0", false, 0},  {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // -7 lies outside 1 to 100, so finding it unchanged after a refusal shows that the parser
        // wrote nothing.
        long value = -7;
        EXPECT_EQ(cli::parseWholeNumber(c.text, 1, 100, value), c.read);
        EXPECT_EQ(value, c.read ? c.value : -7) << "left as it was when the text is refused";
    }
}

// The range here is 0.05 to 16, both ends included, so "0.04" and "16.01" fall just outside it.
// Exponent form and a leading dot are read, while "nan", "inf", a trailing unit and a comma as the
// decimal sign are refused.
TEST(OptionValues, DecimalNumbersWithinTheirRange) {
    const struct {
        const char* text;
        bool read;
        double value;
    } cases[] = {
        {"0.05", true, 0.05}, {"16", true, 16},   {"1.5", true, 1.5},  {"1e-1", true, 0.1},
        {".5", true, 0.5},    {"0.04", false, 0}, {"16.01", false, 0}, {"", false, 0},
        {"1.5x", false, 0},   {"nan", false, 0},  {"inf", false, 0},   {"1,5", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -7;
        EXPECT_EQ(cli::parseDecimalNumber(c.text, 0.05, 16, value), c.read);
        // The comparison is exact, which holds because "1e-1" and the literal 0.1 both name the
        // same nearest double.
        EXPECT_EQ(value, c.read ? c.value : -7);
    }
}

// Each part of a version must fit in std::int16_t, so 32767 is taken and 32768 in either part is
// refused. A bare major such as "9" gives minor 0, while a trailing dot, a third part, a sign, a
// prefix or a trailing space are refused.
TEST(OptionValues, VersionsAndTablesAtVersions) {
    const struct {
        const char* text;
        bool read;
        int major, minor;
    } versions[] = {
        {"15.0", true, 15, 0}, {"9", true, 9, 0},        {"32767.32767", true, 32767, 32767},
        {"0.1", true, 0, 1},   {"32768.0", false, 0, 0}, {"1.32768", false, 0, 0},
        {"15.", false, 0, 0},  {"15.0.1", false, 0, 0},  {"-1.0", false, 0, 0},
        {"", false, 0, 0},     {"v15", false, 0, 0},     {"15.0 ", false, 0, 0},
    };
    for (const auto& c : versions) {
        SCOPED_TRACE(c.text);
        // The parts are checked only when the text is read, so this test does not say what a
        // refused text leaves in them.
        std::int16_t major = -1, minor = -1;
        EXPECT_EQ(cli::parseVersion(c.text, major, minor), c.read);
        if (c.read) {
            EXPECT_EQ(major, c.major);
            EXPECT_EQ(minor, c.minor);
        }
    }
    // "AcroView:12.0" has no "=" to split at. In "Acro=View=2.0" the version would be "View=2.0",
    // which does not read as a version.
    std::string name;
    std::int16_t major = 0, minor = 0;
    ASSERT_TRUE(cli::parseTableVersion("AcroView=12.3", name, major, minor));
    EXPECT_EQ(name, "AcroView");
    EXPECT_EQ(major, 12);
    EXPECT_EQ(minor, 3);
    // The version is all that follows the first "=".
    for (const char* text : {"AcroView", "AcroView=", "AcroView=x", "AcroView:12.0", "Acro=View=2.0"})
        EXPECT_FALSE(cli::parseTableVersion(text, name, major, minor)) << text;
}

// A size is width, a lower-case "x" and height, each a whole number from 16 to 20000. So "15x100"
// fails on its width, "100x20001" fails on its height, and "900X1000" fails on the capital X.
TEST(OptionValues, WindowSizesInPixels) {
    const struct {
        const char* text;
        bool read;
        int width, height;
    } cases[] = {
        {"900x1000", true, 900, 1000}, {"16x16", true, 16, 16},     {"20000x20000", true, 20000, 20000},
        {"15x100", false, 0, 0},       {"100x20001", false, 0, 0},  {"900X1000", false, 0, 0},
        {"900x", false, 0, 0},         {"x900", false, 0, 0},       {"900", false, 0, 0},
        {"900x1000x5", false, 0, 0},   {"900.5x1000", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int width = -1, height = -1;
        EXPECT_EQ(cli::parseWindowSize(c.text, width, height), c.read);
        if (c.read) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
    }
}

// Three-letter codes are taken in any case and come back in upper case, and "de" and "en" map to
// "DEU" and "ENU". The empty result marks a refusal, which "fr", "german", "" and "DEU " all get.
TEST(OptionValues, TheEditorsLanguages) {
    const struct {
        const char* value;
        const char* code;
    } cases[] = {
        {"DEU", "DEU"}, {"deu", "DEU"}, {"de", "DEU"},  {"DE", "DEU"}, {"en", "ENU"}, {"Enu", "ENU"},
        {"fra", "FRA"}, {"CHT", "CHT"}, {"german", ""}, {"fr", ""},    {"", ""},      {"DEU ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::editorLanguage(c.value), c.code) << c.value;
}

} // namespace
