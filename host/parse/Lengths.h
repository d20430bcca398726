// Lengths on the command line: a number with its unit (pt, mm, cm or in), alone ("3mm", "0.125in") or
// as a list separated by commas. A bare number ("8.5") is in the unit of --units, points without it.
// In a list a unit written once, at its end, holds for every number ("3,3,3,5mm"), and a number with
// its own unit keeps it ("3mm,0.125in,3mm,9pt"). Where German is spoken a decimal comma is read too:
// "3,5mm" is three and a half millimetres, and a list whose numbers carry decimal commas is separated
// by semicolons ("3,5;3,5;3,5;5mm"); a decimal point is read in every language.
// Sizes: WIDTHxHEIGHT with the same units ("210x297mm", "8.5x11in"), or a paper size by its name.
#pragma once

#include <string>
#include <vector>

namespace cli {

// How the lengths of one command line are read: the unit of a bare number and whether a comma may be
// a decimal comma.
struct LengthReading {
    std::string bareUnit = "pt"; // pt, mm, cm or in
    bool decimalComma = false;
};

// The reading of a command line whose --units is `unitsOption` ("" when not given) and whose language
// is the editor's code `language` ("DEU" reads decimal commas).
LengthReading lengthReading(const std::string& unitsOption, const std::string& language);

// The lengths `text` lists, in points, as many as it holds; false with the reason in `error` for a
// text that is no such list, a negative length when `allowNegative` is false, or a length beyond a
// million points.
bool parseLengths(const std::string& text, bool allowNegative, std::vector<double>& points,
                  std::string& error, const LengthReading& reading = {});

// Lengths for the four edges of a box: one length for all four, or four in the order left, bottom,
// right, top (as a PDF rectangle lists its numbers). Never negative.
struct EdgeLengthsOption {
    double left = 0, bottom = 0, right = 0, top = 0;
};
bool parseEdgeLengths(const std::string& text, EdgeLengthsOption& edges, std::string& error,
                      const LengthReading& reading = {});

// A width and a height in points, both more than 0.
struct SizeOption {
    double width = 0, height = 0;
};

// A size: WIDTHxHEIGHT ("210x297mm", "148,5x210mm" where German is spoken, bare numbers in the bare
// unit) or a paper size by name, upper or lower case: the ISO A sizes a0 to a10, B sizes b0 to b10,
// sra3 and sra4, letter, legal, tabloid, card (85 x 55 mm) and card-us (3.5 x 2 in), each upright
// except the cards, and turned with -landscape or -portrait after the name ("a4-landscape"). False
// with the reason in `error`.
bool parseSize(const std::string& text, SizeOption& size, std::string& error,
               const LengthReading& reading = {});

// The names parseSize knows, for messages: "a0-a10, b0-b10, sra3, sra4, letter, legal, tabloid, card,
// card-us".
std::string paperSizeNames();

} // namespace cli
