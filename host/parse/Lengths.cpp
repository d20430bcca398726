#include "Lengths.h"

#include "Suggestion.h"
#include "Units.h"

#include "host/core/Translation.h"

#include <algorithm>
#include <utility>

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace cli {

using host::formatted;
using host::translated;

namespace {

// Points per unit, for the units a length may carry; 0 for another name.
double pointsPer(const std::string& unit) {
    SizeUnits units;
    return sizeUnitsNamed(unit, units) ? units.points : 0;
}

// Splits one item into its number and its unit ("3.5mm" -> "3.5", "mm"). False when the number is no
// plain decimal number: digits with at most one point, a sign in front (never "1e3", "0x10", "inf").
bool splitItem(const std::string& item, std::string& number, std::string& unit) {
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

LengthReading lengthReading(const std::string& unitsOption, const std::string& language) {
    LengthReading reading;
    if (!unitsOption.empty())
        reading.bareUnit = unitsOption;
    reading.decimalComma = language == "DEU";
    return reading;
}

bool parseLengths(const std::string& text, bool allowNegative, std::vector<double>& points,
                  std::string& error, const LengthReading& reading) {
    // Where a comma may be a decimal comma, a list of such numbers is separated by semicolons, and a
    // text with one comma is one number ("3,5mm"): no list of lengths has two of them.
    char separator = ',';
    std::string list = text;
    if (reading.decimalComma) {
        const bool semicolons = list.find(';') != std::string::npos;
        if (semicolons || std::count(list.begin(), list.end(), ',') == 1) {
            separator = ';';
            std::replace(list.begin(), list.end(), ',', '.');
        }
    }
    // Messages quote each length as it was typed: `list` and `text` differ only in the decimal signs, at
    // the same places.
    std::vector<std::string> numbers, units, typed;
    size_t start = 0;
    while (true) {
        const size_t end = list.find(separator, start);
        const size_t length = end == std::string::npos ? std::string::npos : end - start;
        const std::string item = list.substr(start, length);
        std::string number, unit;
        if (!splitItem(item, number, unit) || (!unit.empty() && pointsPer(unit) == 0)) {
            error = formatted(translated("{1} is no length: write a number and pt, mm, cm or in, such as 3mm "
                                         "or 0.125in, with a decimal point"),
                              {item.empty() ? text : text.substr(start, length)});
            return false;
        }
        numbers.push_back(number);
        units.push_back(unit);
        typed.push_back(text.substr(start, length));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // A unit written once, at the end of the list, holds for the numbers without one; without any, the
    // bare unit.
    const std::string last = units.back().empty() ? reading.bareUnit : units.back();
    points.clear();
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::string& unit = units[i].empty() ? last : units[i];
        const double value = std::strtod(numbers[i].c_str(), nullptr) * pointsPer(unit);
        if (!std::isfinite(value) || std::fabs(value) > 1e6) {
            error = formatted(translated("{1} is too long a length"), {typed[i]});
            return false;
        }
        if (value < 0 && !allowNegative) {
            error = formatted(translated("{1}: a length here cannot be negative"), {typed[i]});
            return false;
        }
        points.push_back(value);
    }
    return true;
}

bool parseEdgeLengths(const std::string& text, EdgeLengthsOption& edges, std::string& error,
                      const LengthReading& reading) {
    std::vector<double> points;
    if (!parseLengths(text, false, points, error, reading))
        return false;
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

namespace {

// A paper size by name, upright, in its own unit.
struct PaperSize {
    const char* name;
    double width, height;
    const char* unit;
};
constexpr PaperSize kPaperSizes[] = {
    {"a0", 841, 1189, "mm"},   {"a1", 594, 841, "mm"},   {"a2", 420, 594, "mm"},    {"a3", 297, 420, "mm"},
    {"a4", 210, 297, "mm"},    {"a5", 148, 210, "mm"},   {"a6", 105, 148, "mm"},    {"a7", 74, 105, "mm"},
    {"a8", 52, 74, "mm"},      {"a9", 37, 52, "mm"},     {"a10", 26, 37, "mm"},     {"b0", 1000, 1414, "mm"},
    {"b1", 707, 1000, "mm"},   {"b2", 500, 707, "mm"},   {"b3", 353, 500, "mm"},    {"b4", 250, 353, "mm"},
    {"b5", 176, 250, "mm"},    {"b6", 125, 176, "mm"},   {"b7", 88, 125, "mm"},     {"b8", 62, 88, "mm"},
    {"b9", 44, 62, "mm"},      {"b10", 31, 44, "mm"},    {"sra3", 320, 450, "mm"},  {"sra4", 225, 320, "mm"},
    {"letter", 8.5, 11, "in"}, {"legal", 8.5, 14, "in"}, {"tabloid", 11, 17, "in"}, {"card", 85, 55, "mm"},
    {"card-us", 3.5, 2, "in"},
};

bool paperSizeNamed(const std::string& text, SizeOption& size, std::string& error) {
    std::string name = lowerCase(text);
    int turn = 0; // 1: landscape, -1: portrait
    for (const auto& [suffix, way] : {std::pair<const char*, int>{"-landscape", 1}, {"-portrait", -1}}) {
        const std::string tail = suffix;
        if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
            name.erase(name.size() - tail.size());
            turn = way;
        }
    }
    std::vector<std::string> names;
    for (const PaperSize& paper : kPaperSizes) {
        names.emplace_back(paper.name);
        if (name != paper.name)
            continue;
        size = SizeOption{paper.width * pointsPer(paper.unit), paper.height * pointsPer(paper.unit)};
        if ((turn == 1 && size.width < size.height) || (turn == -1 && size.width > size.height))
            std::swap(size.width, size.height);
        return true;
    }
    error = formatted(translated("{1} is no paper size: name one of {2}, or write WIDTHxHEIGHT such as "
                                 "210x297mm"),
                      {text, paperSizeNames()}) +
            didYouMean(name, names);
    return false;
}

} // namespace

std::string paperSizeNames() {
    return "a0-a10, b0-b10, sra3, sra4, letter, legal, tabloid, card, card-us";
}

bool parseSize(const std::string& text, SizeOption& size, std::string& error, const LengthReading& reading) {
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0])))
        return paperSizeNamed(text, size, error);
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        error = formatted(translated("{1} is no size: write WIDTHxHEIGHT such as 210x297mm, or a paper size "
                                     "such as a4"),
                          {text});
        return false;
    }
    // A unit written once, after the height, holds for the width too.
    std::vector<double> width, height;
    const std::string heightText = text.substr(x + 1);
    std::string unit;
    if (std::string number; !splitItem(heightText, number, unit))
        unit.clear();
    LengthReading widthReading = reading;
    if (!unit.empty() && pointsPer(unit) != 0)
        widthReading.bareUnit = unit;
    if (!parseLengths(text.substr(0, x), false, width, error, widthReading) ||
        !parseLengths(heightText, false, height, error, reading))
        return false;
    if (width.size() != 1 || height.size() != 1 || width[0] <= 0 || height[0] <= 0) {
        error = formatted(translated("{1}: a size has a width and a height, both more than 0"), {text});
        return false;
    }
    size = SizeOption{width[0], height[0]};
    return true;
}

} // namespace cli
