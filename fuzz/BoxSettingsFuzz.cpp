// Fuzzes the reader of box settings (set's BOX=VALUE, and through it lengths, sizes and paper sizes):
// the input's first byte chooses how lengths are read (the unit of a bare number, whether a comma may
// be a decimal comma) and the page's /Rotate, the rest is the setting as typed. Besides what the
// sanitizers find, each input checks what must always hold:
// - a setting is refused exactly when there is a reason, which is never empty, and only a word that
//   names a box before its "=" is read as one;
// - what is read is whole: finite numbers within a million points, a rectangle held left bottom right
//   top, a size with width and height, a margin all outward or all inward, no MediaBox removed;
// - a rectangle written back in points is read as the same numbers;
// - the rectangle a setting gives a page has area, or the reason says it has none.
#include "fuzz/FuzzSupport.h"
#include "host/parse/BoxSetting.h"

#include <stddef.h>
#include <stdint.h>

#include <charconv>
#include <cmath>
#include <string>

const char kFuzzTargetName[] = "box settings";

namespace {

bool sensible(double value) {
    return std::isfinite(value) && std::fabs(value) <= 1e6;
}

// `value` as the shortest decimal number that reads back as it, without an exponent.
std::string shortest(double value) {
    char text[400];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    require(written.ec == std::errc(), "a number cannot be written");
    return std::string(text, written.ptr);
}

void checkSetting(const cli::BoxSetting& setting) {
    using Kind = cli::BoxSetting::Kind;
    for (double number : setting.numbers)
        require(sensible(number), "a setting holds a number beyond a million points");
    const double* n = setting.numbers;
    switch (setting.kind) {
    case Kind::rectangle:
        require(n[0] <= n[2] && n[1] <= n[3], "a rectangle is not held left bottom right top");
        break;
    case Kind::size:
        require(n[0] > 0 && n[1] > 0, "a size without width or height");
        break;
    case Kind::margin:
        require((n[0] >= 0 && n[1] >= 0 && n[2] >= 0 && n[3] >= 0) ||
                    (n[0] <= 0 && n[1] <= 0 && n[2] <= 0 && n[3] <= 0),
                "a margin both outward and inward");
        break;
    case Kind::none:
        require(setting.box != host::PageBox::media, "the MediaBox removed");
        break;
    case Kind::otherBox:
        break;
    }
}

// A rectangle written back as BOX=LEFT,BOTTOM,RIGHT,TOPpt is read as the same numbers.
void checkWrittenBack(const cli::BoxSetting& setting) {
    const std::string text = std::string(host::pageBoxName(setting.box)) + "=" +
                             shortest(setting.numbers[0]) + "," + shortest(setting.numbers[1]) + "," +
                             shortest(setting.numbers[2]) + "," + shortest(setting.numbers[3]) + "pt";
    cli::BoxSetting again;
    std::string error;
    require(cli::parseBoxSetting(text, again, error), "a rectangle written back is refused");
    for (int i = 0; i < 4; ++i)
        require(again.numbers[i] == setting.numbers[i], "a rectangle written back reads as other numbers");
}

// The page the setting is put on: MediaBox 0 0 612 792, TrimBox 20 20 592 772, turned by `rotate`.
void checkRect(const cli::BoxSetting& setting, int rotate) {
    const host::BoxRect page = {0, 0, 612, 792};
    host::BoxRect shown[host::kPageBoxCount] = {page, page, page, page, page};
    shown[static_cast<int>(host::PageBox::trim)] = {20, 20, 592, 772};
    host::BoxRect rect;
    std::string error;
    if (cli::settingRect(setting, shown, rotate, rect, error)) {
        require(std::isfinite(rect.left) && std::isfinite(rect.bottom) && std::isfinite(rect.right) &&
                    std::isfinite(rect.top),
                "a box with a number beyond the doubles");
        require(rect.width() > 0 && rect.height() > 0, "a box without area given as one");
    } else {
        require(error == setting.text + " gives a box without area", "a box refused for another reason");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const char* const kUnits[] = {"pt", "mm", "cm", "in"};
    cli::LengthReading reading;
    reading.decimalComma = (data[0] & 1) != 0;
    reading.bareUnit = kUnits[(data[0] >> 1) & 3];
    const int rotate = 90 * ((data[0] >> 3) & 3);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    cli::BoxSetting setting;
    std::string error;
    const bool read = cli::parseBoxSetting(text, setting, error, reading);
    require(read == error.empty(), "a setting is refused without a reason, or read with one");
    if (!read)
        return 0;
    require(cli::looksLikeBoxSetting(text), "a word that names no box before its = is read as a setting");
    require(setting.text == text, "the setting is not kept as written");
    checkSetting(setting);
    if (setting.kind == cli::BoxSetting::Kind::rectangle)
        checkWrittenBack(setting);
    if (setting.kind != cli::BoxSetting::Kind::none)
        checkRect(setting, rotate);
    return 0;
}
