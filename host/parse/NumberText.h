// Numbers as kalvet-host writes them: sizes in the units asked for, rounded for people, and a box's
// numbers as tables show them. Written the same way in every locale (std::to_chars), with the decimal
// sign of the user's language where people read them.
#pragma once

#include "Units.h"

#include <string>

namespace cli {

// `points` in `units`, rounded to the units' decimals without trailing zeros, with the decimal sign of
// the user's language ("209.9 mm", German "209,9 mm"): for people. JSON keeps the full numbers.
std::string sizeText(double points, const SizeUnits& units);
// `value` rounded to `decimals` places the same way in every language and locale (the nearest, as
// std::to_chars rounds the binary value), without trailing zeros, with the decimal sign of the user's
// language.
std::string decimalText(double value, int decimals);

// A box's number as tables and JSON show it: six significant digits, "612", "8.50394".
std::string numberText(double value);
// Four such numbers as tables show a box, "[0 0 612 792]".
std::string numbersText(double x0, double y0, double x1, double y1);

} // namespace cli
