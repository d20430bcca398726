/*
 * Reads a BOX=VALUE word into a BoxSetting and later turns that setting into a rectangle for one
 * page. Box names go through pageBoxNamed, which matches against the kBoxWords table shared with
 * boxSuggestion. parseBoxSetting tries, in this order, none, SIZE@BOX, BOX with an optional signed
 * margin, and four numbers, keeping every length in points. settingRect then resolves the setting
 * against the page's shown boxes and its /Rotate, so it needs a setting that parseBoxSetting has
 * accepted and that is not Kind::none.
 */
#include "BoxSetting.h"

#include "Lengths.h"
#include "Suggestion.h"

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
// One table feeds both name matching and suggestions, so a box added here is accepted and
// suggested alike.
constexpr BoxWord kBoxWords[] = {{"media", PageBox::media},
                                 {"crop", PageBox::crop},
                                 {"bleed", PageBox::bleed},
                                 {"trim", PageBox::trim},
                                 {"art", PageBox::art}};

} // namespace

bool pageBoxNamed(const std::string& word, PageBox& box) {
    std::string name = lowerCase(word);
    // The size test keeps the word "box" alone from being cut to an empty name: "TrimBox" becomes
    // "trimbox" and then "trim", while "box" stays "box" and matches nothing.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "box") == 0)
        name.erase(name.size() - 3);
    for (const BoxWord& known : kBoxWords)
        if (name == known.word) {
            box = known.box;
            return true;
        }
    return false;
}

namespace {

std::string boxWords() {
    return "media, crop, bleed, trim, art";
}

} // namespace

std::string boxSuggestion(const std::string& word) {
    std::vector<std::string> names;
    for (const BoxWord& known : kBoxWords) {
        names.emplace_back(known.word);
        // Both spellings are candidates so that "trimbx" lies near "trimbox"; the suffix is cut
        // off afterwards, so the suggestion names the short word.
        names.push_back(std::string(known.word) + "box");
    }
    std::string nearest = nearestWord(lowerCase(word), names);
    if (nearest.size() > 3 && nearest.compare(nearest.size() - 3, 3, "box") == 0)
        nearest.erase(nearest.size() - 3);
    return nearest.empty() ? std::string() : formatted(translated(" (did you mean {1}?)"), {nearest});
}

bool looksLikeBoxSetting(const std::string& word) {
    PageBox box;
    const size_t equals = word.find('=');
    // A word without '=' is never a setting, so "trim" alone is left to be read as a file.
    return equals != std::string::npos && pageBoxNamed(word.substr(0, equals), box);
}

bool parseBoxSetting(const std::string& text, BoxSetting& setting, std::string& error,
                     const LengthReading& reading) {
    // Resetting first keeps fields from an earlier setting out of this one; `text` is kept for
    // settingRect's message.
    setting = BoxSetting{};
    setting.text = text;
    const size_t equals = text.find('=');
    // With no '=', substr(0, npos) is the whole text, so the suggestion still sees what was typed.
    if (equals == std::string::npos || !pageBoxNamed(text.substr(0, equals), setting.box)) {
        error = formatted(translated("{1} is no box setting: write BOX=VALUE, BOX one of {2}"),
                          {text, boxWords()}) +
                boxSuggestion(text.substr(0, equals));
        return false;
    }
    const std::string value = text.substr(equals + 1);
    auto fail = [&](const std::string& why) {
        error = formatted(translated("{1}: {2}"), {text, why});
        return false;
    };
    if (value == "none") {
        if (setting.box == PageBox::media)
            return fail(translated("a page always has a MediaBox; it cannot be removed"));
        setting.kind = BoxSetting::Kind::none;
        return true;
    }
    std::vector<double> numbers;
    // A size centred on a box: SIZE@BOX, SIZE a paper size or WxH[unit].
    if (const size_t at = value.find('@'); at != std::string::npos) {
        if (!pageBoxNamed(value.substr(at + 1), setting.from))
            return fail(formatted(translated("a size is written WIDTHxHEIGHT@BOX or PAPER@BOX, such as "
                                             "210x297mm@media or a4@media, BOX one of {1}"),
                                  {boxWords()}) +
                        boxSuggestion(value.substr(at + 1)));
        SizeOption size;
        // parseSize writes its reason into `error`, and fail prefixes it with the whole setting.
        if (!parseSize(value.substr(0, at), size, error, reading))
            return fail(error);
        setting.kind = BoxSetting::Kind::size;
        setting.numbers[0] = size.width;
        setting.numbers[1] = size.height;
        return true;
    }
    // Another box, alone or with a margin: BOX, BOX+LENGTHS, BOX-LENGTHS.
    const size_t sign = value.find_first_of("+-");
    // With no sign, substr(0, npos) is the whole value, as in "trim". A rectangle starting with a
    // minus ("-5,0,600,800") gives an empty name here and falls through to the four numbers.
    if (pageBoxNamed(value.substr(0, sign), setting.from)) {
        if (sign == std::string::npos) {
            setting.kind = BoxSetting::Kind::otherBox;
            return true;
        }
        // Lengths are read as magnitudes and the sign comes from value[sign], so "trim+-3mm" is
        // refused.
        if (!parseLengths(value.substr(sign + 1), false, numbers, error, reading))
            return fail(error);
        if (numbers.size() != 1 && numbers.size() != 4)
            return fail(
                translated("a margin is one length for every edge or four (left, bottom, right, top)"));
        // One length holds for every edge: "trim+3mm" moves each edge out by 3 mm, about 8.5 pt.
        if (numbers.size() == 1)
            numbers.assign(4, numbers[0]);
        setting.kind = BoxSetting::Kind::margin;
        for (int i = 0; i < 4; ++i)
            setting.numbers[i] =
                value[sign] == '+' ? numbers[static_cast<size_t>(i)] : -numbers[static_cast<size_t>(i)];
        return true;
    }
    // Four numbers.
    if (!parseLengths(value, true, numbers, error, reading))
        return fail(formatted(translated("{1}; or give four numbers, another box ({2}), a box with a margin "
                                         "(trim+3mm), a size (210x297mm@media, a4@media) or none"),
                              {error, boxWords()}) +
                    boxSuggestion(value.substr(0, sign)));
    if (numbers.size() != 4)
        return fail(translated("a rectangle is four numbers: left, bottom, right, top"));
    setting.kind = BoxSetting::Kind::rectangle;
    // Any two opposite corners are accepted: "600,800,0,0" is stored as 0 0 600 800.
    setting.numbers[0] = std::min(numbers[0], numbers[2]);
    setting.numbers[1] = std::min(numbers[1], numbers[3]);
    setting.numbers[2] = std::max(numbers[0], numbers[2]);
    setting.numbers[3] = std::max(numbers[1], numbers[3]);
    return true;
}

bool settingRect(const BoxSetting& setting, const host::BoxRect (&shown)[host::kPageBoxCount], int rotate,
                 host::BoxRect& rect, std::string& error) {
    const host::BoxRect& from = shown[static_cast<int>(setting.from)];
    // Sizes and edges are given as the page is seen: a page turned by a quarter has its width along
    // the file's y axis, and each edge as seen is another edge of the file's rectangle.
    const bool turned = rotate % 180 != 0;
    // Only the margin kind uses these file edges; a rectangle's numbers are already file
    // coordinates, so rotation leaves them alone.
    const host::EdgeLengths margin = host::fileEdges(
        host::EdgeLengths{setting.numbers[0], setting.numbers[1], setting.numbers[2], setting.numbers[3]},
        rotate);
    switch (setting.kind) {
    case BoxSetting::Kind::rectangle:
        rect = {setting.numbers[0], setting.numbers[1], setting.numbers[2], setting.numbers[3]};
        break;
    case BoxSetting::Kind::otherBox:
        rect = from;
        break;
    case BoxSetting::Kind::margin:
        rect = {from.left - margin.left, from.bottom - margin.bottom, from.right + margin.right,
                from.top + margin.top};
        break;
    case BoxSetting::Kind::size: {
        const double x = (from.left + from.right) / 2, y = (from.bottom + from.top) / 2;
        // With /Rotate 90, an A4 size (595.28 x 841.89 pt) centred on a 612 x 792 MediaBox spans
        // 841.89 pt along x, from -114.94 to 726.94.
        const double width = turned ? setting.numbers[1] : setting.numbers[0];
        const double height = turned ? setting.numbers[0] : setting.numbers[1];
        rect = {x - width / 2, y - height / 2, x + width / 2, y + height / 2};
        break;
    }
    case BoxSetting::Kind::none:
        // No rectangle is given for none, and `error` is left as it was.
        return false;
    }
    // A margin that shrinks past the box fails here, as in media-400 on a page 612 pt wide, and so
    // does a rectangle with two equal edges.
    if (rect.width() > 0 && rect.height() > 0)
        return true;
    error = formatted(translated("{1} gives a box without area"), {setting.text});
    return false;
}

} // namespace cli
