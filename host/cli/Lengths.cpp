/*
 * Turns command-line length lists into points. splitItem cuts each comma-separated item into a
 * decimal number and a unit, and pointsPer converts the unit. parseLengths lends a trailing unit
 * to bare numbers and bounds each value, and parseEdgeLengths spreads one or four results over a
 * box's edges.
 */
#include "Lengths.h"

#include "host/core/Translation.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace cli {

using host::formatted;
using host::translated;

namespace {

// Points per unit, for the units a length may carry; 0 for another name.
double pointsPer(const std::string& unit) {
    // 1mm is 72/25.4, about 2.835pt, so 3mm gives 8.50394pt.
    if (unit == "pt")
        return 1;
    if (unit == "mm")
        return 72 / 25.4;
    if (unit == "cm")
        return 72 / 2.54;
    if (unit == "in")
        return 72;
    return 0;
}

// Splits one item into its number and its unit ("3.5mm" -> "3.5", "mm"). False when the number is no
// plain decimal number: digits with at most one point, a sign in front (never "1e3", "0x10", "inf").
bool splitItem(const std::string& item, std::string& number, std::string& unit) {
    // Trace "-3.5mm": the sign is skipped, digits 3 and 5 and one point are counted, and the scan
    // stops at "m", so the number is "-3.5" and the unit "mm". "3.5.1" fails on its two points,
    // and "." fails on having no digit.
    size_t at = 0;
    if (at < item.size() && (item[at] == '-' || item[at] == '+'))
        ++at;
    size_t digits = 0, points = 0;
    for (; at < item.size(); ++at) {
        const unsigned char ch = static_cast<unsigned char>(item[at]);
        if (std::isdigit(ch))
            ++digits;
        else if (ch == '.')
            ++points;
        else
            break;
    }
    if (digits == 0 || points > 1)
        return false;
    number = item.substr(0, at);
    unit = item.substr(at);
    return true;
}

} // namespace

bool parseLengths(const std::string& text, bool allowNegative, std::vector<double>& points,
                  std::string& error) {
    std::vector<std::string> numbers, units;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::string number, unit;
        // An empty item, as in "3,,4" or after a trailing comma, has no digit and fails, and the
        // message then quotes the whole text. A unit such as "px" fails through pointsPer's 0.
        if (!splitItem(item, number, unit) || (!unit.empty() && pointsPer(unit) == 0)) {
            error = formatted(translated("{1} is no length: write a number and pt, mm, cm or in, such as 3mm "
                                         "or 0.125in, with a decimal point"),
                              {item.empty() ? text : item});
            return false;
        }
        numbers.push_back(number);
        units.push_back(unit);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // A unit written once, at the end of the list, holds for the numbers without one.
    const std::string last = units.back();
    points.clear();
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::string& unit = units[i].empty() ? last : units[i];
        const double value = std::strtod(numbers[i].c_str(), nullptr) * (unit.empty() ? 1 : pointsPer(unit));
        // The bound is in points: 400in is 28800pt and passes, while 400000mm is about 1133858pt
        // and fails.
        if (!std::isfinite(value) || std::fabs(value) > 1e6) {
            error = formatted(translated("{1} is too long a length"), {numbers[i] + units[i]});
            return false;
        }
        if (value < 0 && !allowNegative) {
            error = formatted(translated("{1}: a length here cannot be negative"), {numbers[i] + units[i]});
            return false;
        }
        points.push_back(value);
    }
    return true;
}

bool parseEdgeLengths(const std::string& text, EdgeLengthsOption& edges, std::string& error) {
    std::vector<double> points;
    if (!parseLengths(text, false, points, error))
        return false;
    // One length goes to all four edges; two or three lengths fall through to the error below.
    if (points.size() == 1) {
        edges = EdgeLengthsOption{points[0], points[0], points[0], points[0]};
        return true;
    }
    if (points.size() == 4) {
        edges = EdgeLengthsOption{points[0], points[1], points[2], points[3]};
        return true;
    }
    error = formatted(translated("{1}: give one length for every edge or four (left, bottom, right, top)"),
                      {text});
    return false;
}

} // namespace cli
