// The size label of a trim box, in the plug-in's code run inside the test with its tables bound to a
// real host (whose page-units preference it reads).
#include "display/TrimBoxOverlay.h"
#include "tests/acro/HostBoundHelpers.h"
#include "tests/display/OverlaySupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

#if defined(KALVET_PLATFORM_WIN)
// Calls the plug-in's getSizeLabel and formatLength directly, with the plug-in's host tables bound
// to a host::Host so the label reads the page-units preference the test sets on it. The first test
// runs every case twice, first under the C numeric locale and then under a German one whose printf
// writes a decimal comma, so a label that picked up the locale's separator would fail the second
// pass. It sets LC_NUMERIC back to C at the end. The second test checks one-decimal rounding, the
// cutting of a trailing .0 and a buffer too small for the number.
const char kGermanLocale[] = "German_Germany.1252";
#else
const char kGermanLocale[] = "de_DE.UTF-8";
#endif

std::string label(host::Host& hostApp, intptr_t units, const ASFixedRect& rect) {
    // The preference is set on the host before each call because getSizeLabel reads it from there
    // and not from an argument.
    hostApp.settings().preferences[avpPageUnits] = units;
    char text[64];
    // Filling with 'x' makes a missing terminator or a leftover byte show up in the returned
    // string instead of passing by chance.
    std::memset(text, 'x', sizeof text);
    getSizeLabel(rect, text, sizeof text);
    return text;
}

TEST(SizeLabel, InEveryUnitAndUnderAGermanNumericLocale) {
    host::Host hostApp;
    kalvet_test::bindPluginTables(hostApp);
    const ASFixedRect a4 = kalvet_test::fixedRect(0, 0, 595.276, 841.89);
    const ASFixedRect letter = kalvet_test::fixedRect(0, 0, 612, 792);
    const ASFixedRect moved = kalvet_test::fixedRect(-100.5, 20, 494.776, 861.89); // A4 anywhere
    struct Case {
        intptr_t units;
        ASFixedRect rect;
        const char* expected;
    };
    // By the numbers, A4 (595.276 x 841.89 pt) gives 210 x 297 under 2 and 21 x 29.7 under 3, and
    // Letter gives 612 / 72 = 8.5 x 11 under 1. The moved rect spans 494.776 − (−100.5) = 595.276
    // by 861.89 − 20 = 841.89, so only the size counts, not the position. Units 4, −1 and 1000
    // must give 0 x 0.
    const Case cases[] = {
        {2, a4, "210 x 297"},    {3, a4, "21 x 29.7"},    {0, a4, "595.3 x 841.9"},
        {2, moved, "210 x 297"}, {1, letter, "8.5 x 11"}, {0, letter, "612 x 792"},
        {4, a4, "0 x 0"},        {-1, a4, "0 x 0"},       {1000, letter, "0 x 0"},
    };
    for (const char* locale : {"C", kGermanLocale}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_NUMERIC, locale), nullptr) << "the locale is installed";
        if (std::string(locale) != "C") {
            char printed[16];
            std::snprintf(printed, sizeof printed, "%.1f", 29.7);
            ASSERT_EQ(std::string(printed), "29,7") << "the locale writes a decimal comma";
        }
        for (const Case& c : cases)
            EXPECT_EQ(label(hostApp, c.units, c.rect), c.expected) << "units " << c.units;
    }
    std::setlocale(LC_NUMERIC, "C");
}

TEST(SizeLabel, FormatLengthCutsOnlyATrailingPointZeroAndStaysInItsBuffer) {
    struct Case {
        float value;
        const char* expected;
    };
    // 10.05f is stored as slightly more than 10.05, so one-decimal rounding gives 10.1; 0.04
    // rounds to 0.0 and loses its trailing .0.
    for (const Case& c : {Case{210.0f, "210"}, Case{29.7f, "29.7"}, Case{0.0f, "0"}, Case{0.04f, "0"},
                          Case{10.05f, "10.1"}, Case{65536.0f, "65536"}, Case{-3.0f, "-3"}}) {
        char text[16] = {0};
        formatLength(text, sizeof text, c.value);
        EXPECT_EQ(std::string(text), c.expected) << c.value;
    }
    char small[4];
    std::memset(small, 'x', sizeof small);
    // 12345.6 needs at least 7 characters plus a NUL, more than 4 bytes, and the expected result
    // is empty, not a shortened number.
    formatLength(small, sizeof small, 12345.6f);
    EXPECT_EQ(std::string(small), "") << "a number that does not fit is not cut, and the buffer ends in NUL";
    char exact[6];
    // "210.0" plus its NUL is exactly 6 bytes, so the full number fits before the trailing .0 is
    // cut.
    formatLength(exact, sizeof exact, 210.0f);
    EXPECT_EQ(std::string(exact), "210");
}

} // namespace
