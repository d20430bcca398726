/*
 * Parses a command-line box setting written BOX=SPEC into a BoxSpec, and later turns that spec
 * into a rectangle for one page. parseBoxSpec reads the box name before the first '=' and then
 * tries the value as, in turn, "none", a size centred on a box (WxH@BOX), another box with an
 * optional margin, and finally four numbers; each form sets spec.kind and spec.numbers. specRect
 * takes the parsed spec and the page's current boxes, indexed by PageBox, and computes the
 * rectangle, refusing any that has no area.
 */
#include "BoxSpec.h"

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
constexpr BoxWord kBoxWords[] = {{"media", PageBox::media},
                                 {"crop", PageBox::crop},
                                 {"bleed", PageBox::bleed},
                                 {"trim", PageBox::trim},
                                 {"art", PageBox::art}};

// Names are matched exactly and in lower case; on a miss `box` is left as it was.
bool boxNamed(const std::string& word, PageBox& box) {
    for (const BoxWord& known : kBoxWords)
        if (word == known.word) {
            box = known.box;
            return true;
        }
    return false;
}

// The list is written out by hand, so it matches kBoxWords only while both are changed together.
std::string boxWords() {
    return "media, crop, bleed, trim, art";
}

} // namespace

// Only the part before the first '=' is checked; the value is not parsed, so "trim=anything"
// counts as a box setting.
bool looksLikeBoxSpec(const std::string& word) {
    PageBox box;
    const size_t equals = word.find('=');
    return equals != std::string::npos && boxNamed(word.substr(0, equals), box);
}

bool parseBoxSpec(const std::string& text, BoxSpec& spec, std::string& error) {
    // The spec is reset so a failed parse keeps nothing from an earlier one; the full text is kept
    // for specRect's error message.
    spec = BoxSpec{};
    spec.text = text;
    const size_t equals = text.find('=');
    if (equals == std::string::npos || !boxNamed(text.substr(0, equals), spec.box)) {
        error = formatted(translated("{1} is no box setting: write BOX=SPEC, BOX one of {2}"),
                          {text, boxWords()});
        return false;
    }
    const std::string value = text.substr(equals + 1);
    auto fail = [&](const std::string& why) {
        error = formatted(translated("{1}: {2}"), {text, why});
        return false;
    };
    if (value == "none") {
        if (spec.box == PageBox::media)
            return fail(translated("a page always has a MediaBox; it cannot be removed"));
        spec.kind = BoxSpec::Kind::none;
        return true;
    }
    std::vector<double> numbers;
    // A size centred on a box: WxH[unit]@BOX.
    if (const size_t at = value.find('@'); at != std::string::npos) {
        std::string size = value.substr(0, at);
        const size_t x = size.find('x');
        if (!boxNamed(value.substr(at + 1), spec.from) || x == std::string::npos)
            return fail(
                formatted(translated("a size is written WIDTHxHEIGHT@BOX, such as 210x297mm@media, BOX one "
                                     "of {1}"),
                          {boxWords()}));
        // Turning the 'x' into a comma lets parseLengths read both lengths as one list, so
        // "210x297mm" is read as "210,297mm".
        size[x] = ',';
        if (!parseLengths(size, false, numbers, error))
            return fail(error);
        if (numbers.size() != 2 || numbers[0] <= 0 || numbers[1] <= 0)
            return fail(translated("a size has a width and a height, both more than 0"));
        spec.kind = BoxSpec::Kind::size;
        spec.numbers[0] = numbers[0];
        spec.numbers[1] = numbers[1];
        return true;
    }
    // Another box, alone or with a margin: BOX, BOX+LENGTHS, BOX-LENGTHS.
    const size_t sign = value.find_first_of("+-");
    if (boxNamed(value.substr(0, sign), spec.from)) {
        if (sign == std::string::npos) {
            spec.kind = BoxSpec::Kind::otherBox;
            return true;
        }
        if (!parseLengths(value.substr(sign + 1), false, numbers, error))
            return fail(error);
        if (numbers.size() != 1 && numbers.size() != 4)
            return fail(
                translated("a margin is one length for every edge or four (left, bottom, right, top)"));
        // A single length applies to every edge: "+3mm" becomes four margins of 3mm.
        if (numbers.size() == 1)
            numbers.assign(4, numbers[0]);
        spec.kind = BoxSpec::Kind::margin;
        // A '-' negates every margin, so specRect's outward growth becomes a shrink. For "trim-3",
        // each number is -3 and the left edge moves from left to left+3.
        for (int i = 0; i < 4; ++i)
            spec.numbers[i] =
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
    spec.kind = BoxSpec::Kind::rectangle;
    // The corners are sorted so left ≤ right and bottom ≤ top, whatever order they were given in:
    // "100 0 0 200" becomes 0 0 100 200.
    spec.numbers[0] = std::min(numbers[0], numbers[2]);
    spec.numbers[1] = std::min(numbers[1], numbers[3]);
    spec.numbers[2] = std::max(numbers[0], numbers[2]);
    spec.numbers[3] = std::max(numbers[1], numbers[3]);
    return true;
}

bool specRect(const BoxSpec& spec, const host::BoxRect (&shown)[host::kPageBoxCount], host::BoxRect& rect,
              std::string& error) {
    // This is read for every kind, including rectangle, which does not use it.
    const host::BoxRect& from = shown[static_cast<int>(spec.from)];
    switch (spec.kind) {
    case BoxSpec::Kind::rectangle:
        rect = {spec.numbers[0], spec.numbers[1], spec.numbers[2], spec.numbers[3]};
        break;
    case BoxSpec::Kind::otherBox:
        rect = from;
        break;
    // Positive margins grow outward. A trim of [10 10 200 300] with trim+3 gives [7 7 203 303].
    case BoxSpec::Kind::margin:
        rect = {from.left - spec.numbers[0], from.bottom - spec.numbers[1], from.right + spec.numbers[2],
                from.top + spec.numbers[3]};
        break;
    case BoxSpec::Kind::size: {
        // Centred on the middle of the source box. From [0 0 600 800], a size of 210x297 centres
        // at (300, 400) and gives [195 251.5 405 548.5].
        const double x = (from.left + from.right) / 2, y = (from.bottom + from.top) / 2;
        rect = {x - spec.numbers[0] / 2, y - spec.numbers[1] / 2, x + spec.numbers[0] / 2,
                y + spec.numbers[1] / 2};
        break;
    }
    // `error` is left untouched here, so a caller tells removal apart from failure by spec.kind.
    case BoxSpec::Kind::none:
        return false;
    }
    // This catches margins that shrink the edges past each other, and an empty source box copied
    // by otherBox.
    if (rect.width() > 0 && rect.height() > 0)
        return true;
    error = formatted(translated("{1} gives a box without area"), {spec.text});
    return false;
}

} // namespace cli
