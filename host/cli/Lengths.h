// Lengths on the command line: a number with its unit (pt, mm, cm or in; a plain number is points),
// alone ("3mm", "0.125in", "8.5") or as a list separated by commas. In a list a unit written once, at
// its end, holds for every number ("3,3,3,5mm"), and a number with its own unit keeps it
// ("3mm,0.125in,3mm,9pt"). Numbers are written with a decimal point; the comma separates them.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The lengths `text` lists, in points, as many as it holds; false with the reason in `error` for a
// text that is no such list, a negative length when `allowNegative` is false, or a length beyond a
// million points.
bool parseLengths(const std::string& text, bool allowNegative, std::vector<double>& points,
                  std::string& error);

// Lengths for the four edges of a box: one length for all four, or four in the order left, bottom,
// right, top (as a PDF rectangle lists its numbers). Never negative.
struct EdgeLengthsOption {
    double left = 0, bottom = 0, right = 0, top = 0;
};
bool parseEdgeLengths(const std::string& text, EdgeLengthsOption& edges, std::string& error);

} // namespace cli
