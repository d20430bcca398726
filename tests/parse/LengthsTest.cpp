// Lengths as the command line takes them (set's and check's lengths, --bleed, --tolerance): numbers
// with their units or in the unit of --units, lists of them, the edges of a box, sizes and paper
// sizes; and the units and number formats the tables write sizes in.
#include "ParseTestSupport.h"

#include "host/parse/Lengths.h"
#include "host/parse/NumberText.h"
#include "host/parse/Units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using parse_test::cm;
using parse_test::GermanCatalogue;
using parse_test::in;
using parse_test::mm;

// A count mismatch stops the comparison for that one list before indexing past either vector.
void expectPoints(const std::vector<double>& points, const std::vector<double>& expected) {
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_DOUBLE_EQ(points[i], expected[i]) << "length " << i;
}

// The readings of a command line: --units (none, mm, in) and its language.
const cli::LengthReading kPoints = cli::lengthReading("", "ENU");
// --units sets the unit a bare number is read in. The language decides whether a comma can be a
// decimal comma.
const cli::LengthReading kMillimetres = cli::lengthReading("mm", "ENU");
const cli::LengthReading kInches = cli::lengthReading("in", "ENU");
const cli::LengthReading kGerman = cli::lengthReading("", "DEU");
const cli::LengthReading kGermanMillimetres = cli::lengthReading("mm", "DEU");

// The bare unit defaults to pt without --units. Only DEU turns on the decimal comma; FRA does not.
TEST(Lengths, TheReadingFollowsUnitsAndLanguage) {
    EXPECT_EQ(kPoints.bareUnit, "pt");
    EXPECT_FALSE(kPoints.decimalComma);
    EXPECT_EQ(kInches.bareUnit, "in");
    EXPECT_TRUE(kGerman.decimalComma);
    EXPECT_FALSE(cli::lengthReading("", "FRA").decimalComma);
}

// 0.125in is 9 pt, .5in is 36 pt and 5.in is 360 pt. 1000000 is still accepted. "1cm,2" gives 2 in
// the reading's unit, because a trailing unit covers only numbers it ends. Here the last number
// has no unit, so the reading's unit applies.
TEST(Lengths, EachListGivesItsPoints) {
    const struct {
        const char* text;
        const cli::LengthReading& reading;
        std::vector<double> points;
    } cases[] = {
        {"3mm", kPoints, {mm(3)}},
        {"0.125in", kPoints, {9}},
        {"2.54cm", kPoints, {cm(2.54)}},
        {"9pt", kInches, {9}},
        {"9", kPoints, {9}},
        {"9", kMillimetres, {mm(9)}},
        {"0.5", kInches, {in(0.5)}},
        {".5in", kPoints, {36}},
        {"5.in", kPoints, {360}},
        {"+3mm", kPoints, {mm(3)}},
        {"007", kPoints, {7}},
        {"1000000", kPoints, {1e6}},
        // A unit at the end of a list holds for the numbers without one; a number with its own keeps it.
        {"3,3,3,5mm", kPoints, {mm(3), mm(3), mm(3), mm(5)}},
        {"3mm,0.125in,3mm,9pt", kPoints, {mm(3), 9, mm(3), 9}},
        {"1,2,3,4", kMillimetres, {mm(1), mm(2), mm(3), mm(4)}},
        {"1cm,2", kPoints, {cm(1), 2}},
        {"1cm,2", kInches, {cm(1), in(2)}},
        // Without the decimal comma, "3,5mm" is two lengths.
        {"3,5mm", kPoints, {mm(3), mm(5)}},
        // Where German is spoken a comma may be a decimal comma: one comma is one number, a list of
        // such numbers is separated by semicolons, and a list of three commas is a list.
        {"3,5mm", kGerman, {mm(3.5)}},
        {"3,5", kGermanMillimetres, {mm(3.5)}},
        {"3,5;3,5;3,5;5mm", kGerman, {mm(3.5), mm(3.5), mm(3.5), mm(5)}},
        {"3;4", kGerman, {3, 4}},
        {"3,3,3,5mm", kGerman, {mm(3), mm(3), mm(3), mm(5)}},
        {"3.5mm", kGerman, {mm(3.5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled in advance to show that a successful parse replaces the vector's contents.
        std::vector<double> points = {1, 2}; // replaced, not added to
        std::string error;
        // false forbids negative lengths. The call further down passes true, and "-3mm" is then
        // accepted.
        ASSERT_TRUE(cli::parseLengths(c.text, false, points, error, c.reading)) << error;
        expectPoints(points, c.points);
    }
    std::vector<double> points;
    std::string error;
    ASSERT_TRUE(cli::parseLengths("-3mm,3", true, points, error, kPoints)) << error;
    expectPoints(points, {-mm(3), 3});
}

// Only the offending item is quoted. For "3,5mm;" that is "5mm;". Without a decimal comma, a
// semicolon is not a separator, so "3;5" is quoted whole. The limit is 1000000 pt: 14000in is
// 1008000 pt and 400000 mm is about 1133858 pt.
TEST(Lengths, EachMistakeGetsItsMessage) {
    const std::string noLength =
        " is no length: write a number and pt, mm, cm or in, such as 3mm or 0.125in, with a decimal point";
    const struct {
        const char* text;
        const cli::LengthReading& reading;
        std::string message;
    } cases[] = {
        {"3px", kPoints, "3px" + noLength},
        {"3 mm", kPoints, "3 mm" + noLength},
        {"3MM", kPoints, "3MM" + noLength},
        {"mm", kPoints, "mm" + noLength},
        {"1e3", kPoints, "1e3" + noLength},
        {"0x10", kPoints, "0x10" + noLength},
        {"inf", kPoints, "inf" + noLength},
        {"1..2mm", kPoints, "1..2mm" + noLength},
        {"1.2.3", kPoints, "1.2.3" + noLength},
        {"3,,5mm", kPoints, "3,,5mm" + noLength},
        {"3,5mm;", kPoints, "5mm;" + noLength},
        {"3;5", kPoints, "3;5" + noLength},
        {"-3mm", kPoints, "-3mm: a length here cannot be negative"},
        {"3,-1", kMillimetres, "-1: a length here cannot be negative"},
        {"1000001", kPoints, "1000001 is too long a length"},
        {"14000in", kPoints, "14000in is too long a length"},
        {"400000", kMillimetres, "400000 is too long a length"},
        // A decimal comma is quoted as it was typed, not as it was read.
        {"3,5px", kGerman, "3,5px" + noLength},
        {"3,5;-1,5mm", kGerman, "-1,5mm: a length here cannot be negative"},
        {"3,5;1000000,5", kGerman, "1000000,5 is too long a length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> points;
        std::string error;
        EXPECT_FALSE(cli::parseLengths(c.text, false, points, error, c.reading));
        EXPECT_EQ(error, c.message);
    }
}

// The German message also explains the decimal comma and the semicolon list. The English one does
// not.
TEST(Lengths, MessagesSpeakTheUsersLanguage) {
    GermanCatalogue german;
    ASSERT_TRUE(german.loaded);
    std::vector<double> points;
    std::string error;
    EXPECT_FALSE(cli::parseLengths("3px", false, points, error, kGerman));
    EXPECT_EQ(error, "3px ist keine Länge: eine Zahl und pt, mm, cm oder in angeben, etwa 3mm, 3,5mm oder "
                     "0.125in; eine Liste von Zahlen mit Dezimalkomma wird mit Semikolon getrennt "
                     "(3,5;3,5;3,5;5mm)");
}

// Edges take one length for all four or exactly four, in left, bottom, right, top order. "0" is
// allowed because only negatives are refused.
TEST(Lengths, EdgesAreOneLengthForAllOrFour) {
    const struct {
        const char* text;
        const cli::LengthReading& reading;
        double left, bottom, right, top;
    } cases[] = {
        {"3mm", kPoints, mm(3), mm(3), mm(3), mm(3)},
        {"1,2,3,4", kPoints, 1, 2, 3, 4},
        {"3,3,3,5mm", kPoints, mm(3), mm(3), mm(3), mm(5)},
        {"0.125", kInches, 9, 9, 9, 9},
        {"0", kPoints, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        cli::EdgeLengthsOption edges;
        std::string error;
        ASSERT_TRUE(cli::parseEdgeLengths(c.text, edges, error, c.reading)) << error;
        EXPECT_DOUBLE_EQ(edges.left, c.left);
        EXPECT_DOUBLE_EQ(edges.bottom, c.bottom);
        EXPECT_DOUBLE_EQ(edges.right, c.right);
        EXPECT_DOUBLE_EQ(edges.top, c.top);
    }
    const struct {
        const char* text;
        std::string message;
    } mistakes[] = {
        {"1,2", "1,2: give one length for every edge or four (left, bottom, right, top)"},
        {"1,2,3,4,5", "1,2,3,4,5: give one length for every edge or four (left, bottom, right, top)"},
        {"-1", "-1: a length here cannot be negative"},
        {"3cm,x", "x is no length: write a number and pt, mm, cm or in, such as 3mm or 0.125in, with a "
                  "decimal point"},
    };
    // Two or five lengths are rejected whole. A bad item in a list is quoted alone, as "x".
    for (const auto& c : mistakes) {
        SCOPED_TRACE(c.text);
        cli::EdgeLengthsOption edges;
        std::string error;
        EXPECT_FALSE(cli::parseEdgeLengths(c.text, edges, error, kPoints));
        EXPECT_EQ(error, c.message);
    }
}

// 8.5x11in is 612 x 792 pt, since 8.5 and 11 times 72. A unit after the height covers the bare
// width too: 100x2in read as mm is 100 in by 2 in. Paper names ignore case. -landscape swaps the
// sides. card lies landscape and turns upright only with -portrait.
TEST(Lengths, SizesAndPaperSizesGiveWidthAndHeight) {
    const struct {
        const char* text;
        const cli::LengthReading& reading;
        double width, height;
    } cases[] = {
        {"210x297mm", kPoints, mm(210), mm(297)},
        {"8.5x11in", kPoints, 612, 792},
        {"100x200", kPoints, 100, 200},
        {"100x200", kMillimetres, mm(100), mm(200)},
        {"10cmx20", kPoints, cm(10), 20},
        {"100x2in", kMillimetres, in(100), in(2)},
        {"148,5x210mm", kGerman, mm(148.5), mm(210)},
        // Paper sizes, upright unless turned; the cards lie.
        {"a4", kPoints, mm(210), mm(297)},
        {"A4", kInches, mm(210), mm(297)},
        {"a4-landscape", kPoints, mm(297), mm(210)},
        {"A4-Portrait", kPoints, mm(210), mm(297)},
        {"a0", kPoints, mm(841), mm(1189)},
        {"a10", kPoints, mm(26), mm(37)},
        {"b5", kPoints, mm(176), mm(250)},
        {"sra3", kPoints, mm(320), mm(450)},
        {"letter", kPoints, 612, 792},
        {"legal", kPoints, 612, 1008},
        {"tabloid-landscape", kPoints, 1224, 792},
        {"card", kPoints, mm(85), mm(55)},
        {"card-portrait", kPoints, mm(55), mm(85)},
        {"card-us", kPoints, 252, 144},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        cli::SizeOption size;
        std::string error;
        ASSERT_TRUE(cli::parseSize(c.text, size, error, c.reading)) << error;
        EXPECT_DOUBLE_EQ(size.width, c.width);
        EXPECT_DOUBLE_EQ(size.height, c.height);
    }
}

// An empty text quotes nothing before the fragment. "210x" likewise quotes an empty missing
// height. A negative width quotes only "-210".
TEST(Lengths, EachWrongSizeGetsItsMessage) {
    const std::string paperSizes =
        " is no paper size: name one of a0-a10, b0-b10, sra3, sra4, letter, legal, "
        "tabloid, card, card-us, or write WIDTHxHEIGHT such as 210x297mm";
    const std::string noSize =
        " is no size: write WIDTHxHEIGHT such as 210x297mm, or a paper size such as a4";
    const std::string noLength =
        " is no length: write a number and pt, mm, cm or in, such as 3mm or 0.125in, with a decimal point";
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"a11", "a11" + paperSizes + " (did you mean a1?)"},
        {"leter", "leter" + paperSizes + " (did you mean letter?)"},
        {"LETTR-landscape", "LETTR-landscape" + paperSizes + " (did you mean letter?)"},
        {"a4-sideways", "a4-sideways" + paperSizes},
        {"x5", "x5" + paperSizes},
        {"210-297mm", "210-297mm" + noSize},
        {"", noSize},
        {"210x297px", "297px" + noLength},
        {"210x", noLength},
        {"0x297mm", "0x297mm: a size has a width and a height, both more than 0"},
        {"1,2x3", "1,2x3: a size has a width and a height, both more than 0"},
        {"-210x297mm", "-210: a length here cannot be negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        cli::SizeOption size;
        std::string error;
        EXPECT_FALSE(cli::parseSize(c.text, size, error, kPoints));
        EXPECT_EQ(error, c.message);
    }
    GermanCatalogue german;
    ASSERT_TRUE(german.loaded);
    cli::SizeOption size;
    std::string error;
    // The German paper-size message keeps the suggestion at its end.
    EXPECT_FALSE(cli::parseSize("a11", size, error, kGerman));
    EXPECT_EQ(error,
              "a11 ist kein Papierformat: eines von a0-a10, b0-b10, sra3, sra4, letter, legal, tabloid, "
              "card, card-us nennen oder BREITExHÖHE schreiben, etwa 210x297mm (meinten Sie a1?)");
}

// The units sizes are written in, and how the tables round them.
TEST(Units, EachUnitsNameGivesItsPointsAndDecimals) {
    // Each unit's name, its size in points, the decimals a table writes it with, and a pageUnits
    // value. Names must match exactly, in lower case.
    const struct {
        const char* name;
        double points;
        int decimals, pageUnits;
    } cases[] = {
        {"pt", 1, 2, 0},
        {"mm", mm(1), 2, 2},
        {"cm", cm(1), 2, 3},
        {"in", 72, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cli::SizeUnits units;
        ASSERT_TRUE(cli::sizeUnitsNamed(c.name, units));
        EXPECT_STREQ(units.name, c.name);
        EXPECT_DOUBLE_EQ(units.points, c.points);
        EXPECT_EQ(units.decimals, c.decimals);
        EXPECT_EQ(units.pageUnits, c.pageUnits);
        EXPECT_STREQ(cli::sizeUnitsOfOption(c.name).name, c.name);
    }
    // Case, spaces and long names are not accepted.
    for (const char* name : {"", "MM", "px", "inch", " mm"}) {
        cli::SizeUnits units;
        EXPECT_FALSE(cli::sizeUnitsNamed(name, units)) << name;
    }
    // sizeUnitsOfOption falls back to points for an empty option.
    EXPECT_STREQ(cli::sizeUnitsOfOption("").name, "pt") << "without --units, points";
}

// sizeText rounds to the unit's decimals and drops trailing zeros, so 210 mm prints as "210". 9 pt
// in inches prints as "0.125". numbersText writes raw numbers in brackets.
TEST(Units, SizesAreWrittenWithTheLanguagesDecimalSign) {
    const cli::SizeUnits millimetres = cli::sizeUnitsOfOption("mm");
    const cli::SizeUnits inches = cli::sizeUnitsOfOption("in");
    EXPECT_EQ(cli::sizeText(mm(209.9), millimetres), "209.9");
    EXPECT_EQ(cli::sizeText(mm(210), millimetres), "210");
    EXPECT_EQ(cli::sizeText(in(8.5), inches), "8.5");
    EXPECT_EQ(cli::sizeText(9, inches), "0.125");
    EXPECT_EQ(cli::numbersText(0, -0.5, 612, 792.25), "[0 -0.5 612 792.25]");
    // Once the German catalogue is loaded, sizeText writes a decimal comma. numbersText keeps the
    // decimal point.
    GermanCatalogue german;
    ASSERT_TRUE(german.loaded);
    EXPECT_EQ(cli::sizeText(mm(209.9), millimetres), "209,9");
    EXPECT_EQ(cli::sizeText(mm(210), millimetres), "210");
    EXPECT_EQ(cli::numbersText(0, -0.5, 612, 792.25), "[0 -0.5 612 792.25]") << "as the file holds them";
}

} // namespace
