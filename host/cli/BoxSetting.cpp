/*
 * Reads a BOX=VALUE setting into a BoxSetting, then turns it into a rectangle for one page.
 * parseBoxSetting checks the value's forms in a fixed order: none, a size with '@', another box
 * alone or with a margin, and last four numbers. Any length text goes to parseLengths. settingRect
 * then resolves the stored kind against the page's shown boxes, indexed by the setting's `from`
 * box.
 */
#include "BoxSetting.h"

#include "Lengths.h"

#include "host/core/Translation.h"

#include <algorithm>
#include <vector>

namespace cli {

using host::formatted;
using host::PageBox;
using host::translated;

namespace {

struct BoxWord {
    const char* word;
    PageBox box;
};
// The box names the command line accepts, matched whole and case-sensitively by boxNamed.
constexpr BoxWord kBoxWords[] = {{"media", PageBox::media},
                                 {"crop", PageBox::crop},
                                 {"bleed", PageBox::bleed},
                                 {"trim", PageBox::trim},
                                 {"art", PageBox::art}};

bool boxNamed(const std::string& word, PageBox& box) {
    for (const BoxWord& known : kBoxWords)
        if (word == known.word) {
            box = known.box;
            return true;
        }
    return false;
}

// A literal text, not built from kBoxWords, so the two have to be kept in step by hand.
std::string boxWords() {
    return "media, crop, bleed, trim, art";
}

} // namespace

// Only the text before the first '=' is checked: "crop=anything" counts, while "trim" or "notes=x"
// does not.
bool looksLikeBoxSetting(const std::string& word) {
    PageBox box;
    const size_t equals = word.find('=');
    return equals != std::string::npos && boxNamed(word.substr(0, equals), box);
}

bool parseBoxSetting(const std::string& text, BoxSetting& setting, std::string& error) {
    // The setting is reset first so no field survives from an earlier use, and `text` is kept even
    // when refused.
    setting = BoxSetting{};
    setting.text = text;
    const size_t equals = text.find('=');
    if (equals == std::string::npos || !boxNamed(text.substr(0, equals), setting.box)) {
        error = formatted(translated("{1} is no box setting: write BOX=VALUE, BOX one of {2}"),
                          {text, boxWords()});
        return false;
    }
    const std::string value = text.substr(equals + 1);
    auto fail = [&](const std::string& why) {
        error = formatted(translated("{1}: {2}"), {text, why});
        return false;
    };
    // "none" is tested before any other form, so it can never be read as a box name.
    if (value == "none") {
        if (setting.box == PageBox::media)
            return fail(translated("a page always has a MediaBox; it cannot be removed"));
        setting.kind = BoxSetting::Kind::none;
        return true;
    }
    std::vector<double> numbers;
    // A size centred on a box: WxH[unit]@BOX.
    if (const size_t at = value.find('@'); at != std::string::npos) {
        std::string size = value.substr(0, at);
        const size_t x = size.find('x');
        if (!boxNamed(value.substr(at + 1), setting.from) || x == std::string::npos)
            return fail(
                formatted(translated("a size is written WIDTHxHEIGHT@BOX, such as 210x297mm@media, BOX one "
                                     "of {1}"),
                          {boxWords()}));
        // Only the first 'x' becomes a comma, so "210x297mm" reaches parseLengths as "210,297mm",
        // two lengths sharing one unit.
        size[x] = ',';
        if (!parseLengths(size, false, numbers, error))
            return fail(error);
        if (numbers.size() != 2 || numbers[0] <= 0 || numbers[1] <= 0)
            return fail(translated("a size has a width and a height, both more than 0"));
        setting.kind = BoxSetting::Kind::size;
        setting.numbers[0] = numbers[0];
        setting.numbers[1] = numbers[1];
        return true;
    }
    // Another box, alone or with a margin: BOX, BOX+LENGTHS, BOX-LENGTHS.
    const size_t sign = value.find_first_of("+-");
    // With no sign, substr(0, npos) is the whole value, so "trim" matches alone. A value starting
    // with '-' gives an empty name here and falls through to the four numbers.
    if (boxNamed(value.substr(0, sign), setting.from)) {
        if (sign == std::string::npos) {
            setting.kind = BoxSetting::Kind::otherBox;
            return true;
        }
        if (!parseLengths(value.substr(sign + 1), false, numbers, error))
            return fail(error);
        if (numbers.size() != 1 && numbers.size() != 4)
            return fail(
                translated("a margin is one length for every edge or four (left, bottom, right, top)"));
        if (numbers.size() == 1)
            numbers.assign(4, numbers[0]);
        setting.kind = BoxSetting::Kind::margin;
        // A '-' negates every edge, so "trim-5" stores -5 four times and settingRect moves each
        // edge inward.
        for (int i = 0; i < 4; ++i)
            setting.numbers[i] =
                value[sign] == '+' ? numbers[static_cast<size_t>(i)] : -numbers[static_cast<size_t>(i)];
        return true;
    }
    // Four numbers.
    if (!parseLengths(value, true, numbers, error))
        return fail(formatted(translated("{1}; or give four numbers, another box ({2}), a box with a margin "
                                         "(trim+3mm), a size (210x297mm@media) or none"),
                              {error, boxWords()}));
    if (numbers.size() != 4)
        return fail(translated("a rectangle is four numbers: left, bottom, right, top"));
    setting.kind = BoxSetting::Kind::rectangle;
    // Sorting each pair lets any two opposite corners be given: 200,287,10,10 is stored as
    // 10,10,200,287.
    setting.numbers[0] = std::min(numbers[0], numbers[2]);
    setting.numbers[1] = std::min(numbers[1], numbers[3]);
    setting.numbers[2] = std::max(numbers[0], numbers[2]);
    setting.numbers[3] = std::max(numbers[1], numbers[3]);
    return true;
}

bool settingRect(const BoxSetting& setting, const host::BoxRect (&shown)[host::kPageBoxCount],
                 host::BoxRect& rect, std::string& error) {
    // `from` is read for every kind, and a rectangle simply ignores it.
    const host::BoxRect& from = shown[static_cast<int>(setting.from)];
    switch (setting.kind) {
    case BoxSetting::Kind::rectangle:
        rect = {setting.numbers[0], setting.numbers[1], setting.numbers[2], setting.numbers[3]};
        break;
    case BoxSetting::Kind::otherBox:
        rect = from;
        break;
    case BoxSetting::Kind::margin:
        // Left and bottom subtract while right and top add, so a positive margin grows the box:
        // trim 10,10,200,287 with +3 gives 7,7,203,290.
        rect = {from.left - setting.numbers[0], from.bottom - setting.numbers[1],
                from.right + setting.numbers[2], from.top + setting.numbers[3]};
        break;
    case BoxSetting::Kind::size: {
        // The size is centred on `from`'s middle: from 0,0,600,800 and size 200x100 give a centre
        // of 300,400 and a box of 200,350,400,450.
        const double x = (from.left + from.right) / 2, y = (from.bottom + from.top) / 2;
        rect = {x - setting.numbers[0] / 2, y - setting.numbers[1] / 2, x + setting.numbers[0] / 2,
                y + setting.numbers[1] / 2};
        break;
    }
    case BoxSetting::Kind::none:
        // For none, false is returned with `error` untouched.
        return false;
    }
    // This catches a margin that shrinks a box past nothing: trim 10,10,200,287 with -100 gives a
    // negative width.
    if (rect.width() > 0 && rect.height() > 0)
        return true;
    error = formatted(translated("{1} gives a box without area"), {setting.text});
    return false;
}

} // namespace cli
