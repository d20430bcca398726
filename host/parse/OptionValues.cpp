/*
 * Reads the plain values of command-line options: bounded whole and decimal numbers, a
 * MAJOR[.MINOR] version, a NAME=VERSION pair, a WIDTHxHEIGHT size and a language code. The
 * compound readers split the text at their separator and pass each part to a simpler reader, so
 * its range and trailing-character rules hold for every part. The bool readers write their outputs
 * only on success.
 */
#include "OptionValues.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace cli {

bool parseWholeNumber(const std::string& text, long low, long high, long& value) {
    char* end = nullptr;
    // Cleared first so that only an out-of-range result of this strtol call rejects the text, not
    // an error left by an earlier call; "99999999999999999999" sets ERANGE.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end != '\0' || errno != 0 || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool parseDecimalNumber(const std::string& text, double low, double high, double& value) {
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // The test is negated so that NaN, for which both comparisons are false, is refused; an
    // overflowing "1e999" comes back as infinity and fails any finite `high`.
    if (text.empty() || end == text.c_str() || *end != '\0' || !(parsed >= low && parsed <= high))
        return false;
    value = parsed;
    return true;
}

bool parseVersion(const std::string& text, std::int16_t& major, std::int16_t& minor) {
    char* end = nullptr;
    long majorValue = std::strtol(text.c_str(), &end, 10);
    long minorValue = 0;
    // An overflowing part comes back from strtol as LONG_MAX and so fails the 32767 bound.
    if (end == text.c_str() || majorValue < 0 || majorValue > 0x7FFF)
        return false;
    if (*end == '.') {
        const char* minorText = end + 1;
        minorValue = std::strtol(minorText, &end, 10);
        if (end == minorText || minorValue < 0 || minorValue > 0x7FFF)
            return false;
    }
    // `end` points past the major part when no dot follows, or past the minor part; "15." was
    // refused above, and "15x" is refused here.
    if (*end != '\0')
        return false;
    major = static_cast<std::int16_t>(majorValue);
    minor = static_cast<std::int16_t>(minorValue);
    return true;
}

bool parseTableVersion(const std::string& text, std::string& name, std::int16_t& major, std::int16_t& minor) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || !parseVersion(text.substr(equals + 1), major, minor))
        return false;
    name = text.substr(0, equals);
    return true;
}

bool parseWindowSize(const std::string& text, int& width, int& height) {
    // The text is split at the first 'x', so in "900x10x5" the height part "10x5" fails
    // parseWholeNumber.
    const size_t x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !parseWholeNumber(text.substr(0, x), 16, 20000, w) ||
        !parseWholeNumber(text.substr(x + 1), 16, 20000, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

// The languages the editor runs in, by the codes it reports them with.
const char* const kLanguages[] = {"ENU", "DEU", "FRA", "ITA", "ESP", "NLD", "SVE", "DAN",
                                  "SUO", "NOR", "PTB", "JPN", "KOR", "CHS", "CHT"};

} // namespace

std::string editorLanguage(const std::string& value) {
    std::string code;
    for (char c : value)
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The two languages kalvet-host speaks also by their ISO 639-1 codes.
    if (code == "DE")
        return "DEU";
    if (code == "EN")
        return "ENU";
    // Any other code is returned only when it is in the list, so "xyz" gives the empty string.
    for (const char* known : kLanguages)
        if (code == known)
            return code;
    return std::string();
}

} // namespace cli
