// The numbers of kalvet-host's box tables (and of the boxes its warnings name) are rounded by one rule,
// whatever the language and the locale: a German LC_NUMERIC (which render sets, as a desktop application runs
// in the user's locale) changes neither the digits nor where they are cut.
#include "host/cli/BoxTable.h"
#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(BoxTable, SizesAndNumbersAreRoundedAlikeInEveryLocale) {
    cli::SizeUnits millimetres;
    ASSERT_TRUE(cli::sizeUnitsNamed("mm", millimetres));
    cli::SizeUnits inches;
    ASSERT_TRUE(cli::sizeUnitsNamed("in", inches));
    const struct {
        double points;
        const cli::SizeUnits& units;
        const char* expected;
    } sizes[] = {
        {612, millimetres, "215.9"}, {595.276, millimetres, "210"}, {572, millimetres, "201.79"},
        {612, inches, "8.5"},        {571.9, inches, "7.943"},      {-0.001, millimetres, "0"},
        {0.0141, millimetres, "0"},  {0.0142, millimetres, "0.01"},
    };
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_NUMERIC, locale), nullptr) << "the locale is installed";
        for (const auto& size : sizes)
            EXPECT_EQ(cli::sizeText(size.points, size.units), size.expected) << size.points;
        EXPECT_EQ(cli::numberText(8.503937), "8.50394");
        EXPECT_EQ(cli::numberText(-32768), "-32768");
        EXPECT_EQ(cli::decimalText(2.25, 1), "2.2") << "the binary value, halfway, to even";
        EXPECT_EQ(cli::decimalText(1.5e6 / 1e6, 1), "1.5");
        const ASFixedRect a4{host::fixedFromDouble(0), host::fixedFromDouble(841.89),
                             host::fixedFromDouble(595.276), host::fixedFromDouble(-0.5)};
        EXPECT_EQ(host::rectText(a4), "0 -0.5 595.276 841.89") << "as warnings show a box";
    }
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace
