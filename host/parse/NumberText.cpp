#include "NumberText.h"

#include "host/core/Translation.h"

#include <charconv>

namespace cli {

// Numbers are written by std::to_chars, which follows no locale: printf's "%f" and "%g" take the
// decimal sign of LC_NUMERIC, which a job may have set to the user's (render does, as a desktop
// application would), and the tables would then round and read differently in German.
std::string numberText(double value) {
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, written.ptr);
}

std::string numbersText(double x0, double y0, double x1, double y1) {
    return "[" + numberText(x0) + " " + numberText(y0) + " " + numberText(x1) + " " + numberText(y1) + "]";
}

std::string sizeText(double points, const SizeUnits& units) {
    return decimalText(points / units.points, units.decimals);
}

std::string decimalText(double value, int decimals) {
    char text[400]; // the fixed form of the largest double with its decimals
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string digits(text, written.ptr);
    if (digits.find('.') != std::string::npos) {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.back() == '.')
            digits.pop_back();
    }
    if (digits == "-0")
        digits = "0";
    const size_t point = digits.find('.');
    if (point == std::string::npos)
        return digits;
    // The number as the user's language writes it: the whole part and the fraction in a pattern.
    return host::formatted(host::translated("{1}.{2}"), {digits.substr(0, point), digits.substr(point + 1)});
}

} // namespace cli
