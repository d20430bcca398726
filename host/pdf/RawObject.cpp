// PDF objects read straight from a file's bytes, and what differs between two of them.
#include "host/pdf/RawObject.h"

#include "host/core/Translation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace host::pdf {

namespace {

// Deeper nesting than this is not read (a page dictionary is a few levels deep).
constexpr int kDeepest = 256;

bool isWhite(unsigned char c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool isDelimiter(unsigned char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}

bool isRegular(unsigned char c) {
    return !isWhite(c) && !isDelimiter(c);
}

int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Parser {
  public:
    // `complete`: the bytes end where the value ends, as in an object stream. `lenient`: what cannot be
    // read in a dictionary or an array is left out.
    Parser(const char* bytes, size_t size, bool complete, bool lenient = false)
        : mBytes(bytes), mSize(size), mComplete(complete), mLenient(lenient) {}

    size_t at() const { return mAt; }
    void moveTo(size_t at) { mAt = at; }

    // Whether a lenient read may leave out a value that came out `parsed` and go on. Never past values
    // nested too deep: each level would try the rest again, and the levels multiply the work.
    bool mayLeaveOut(RawParse parsed) const { return mLenient && parsed == RawParse::malformed && !mTooDeep; }

    // Where a lenient read goes on after a value that began at `start` failed: past what that value
    // read, which is left out with it, so that no byte is read twice (nested arrays that fail deep
    // inside would otherwise be read again for every level); at `start` when it read nothing.
    void resumeAfterFailure(size_t start) {
        if (!mLenient || mAt < start)
            mAt = start;
    }

    // Skips white space and comments; false at the end of the bytes.
    bool skipSpace() {
        while (mAt < mSize) {
            const unsigned char c = byte(mAt);
            if (isWhite(c)) {
                ++mAt;
            } else if (c == '%') {
                while (mAt < mSize && byte(mAt) != '\n' && byte(mAt) != '\r')
                    ++mAt;
            } else {
                return true;
            }
        }
        return false;
    }

    // The run of regular characters at the current place.
    std::string word() {
        const size_t start = mAt;
        while (mAt < mSize && isRegular(byte(mAt)))
            ++mAt;
        return std::string(mBytes + start, mAt - start);
    }

    // Whether the word ends before the bytes do (a word at the very end may go on in bytes not read).
    bool wordEnds() const { return mAt < mSize || mComplete; }

    RawParse value(RawValue& out, int depth) {
        if (depth > kDeepest) {
            mTooDeep = true;
            return RawParse::malformed;
        }
        if (!skipSpace())
            return RawParse::needsMore;
        const unsigned char c = byte(mAt);
        if (c == '/')
            return name(out);
        if (c == '(')
            return literalString(out);
        if (c == '[')
            return array(out, depth);
        if (c == '<') {
            if (mAt + 1 >= mSize)
                return RawParse::needsMore;
            if (byte(mAt + 1) == '<')
                return dictionary(out, depth);
            return hexString(out);
        }
        if (isDelimiter(c))
            return RawParse::malformed;
        return wordValue(out);
    }

  private:
    unsigned char byte(size_t at) const { return static_cast<unsigned char>(mBytes[at]); }

    RawParse name(RawValue& out) {
        ++mAt; // the slash
        const size_t start = mAt;
        out.kind = RawValue::Kind::name;
        // Most names hold no escape: their bytes are what they mean.
        size_t end = mAt;
        while (end < mSize && isRegular(byte(end)) && byte(end) != '#')
            ++end;
        if (end < mSize && byte(end) != '#') {
            // `written` stays empty: it is `text`.
            out.text.assign(mBytes + start, end - start);
            mAt = end;
            return RawParse::done;
        }
        while (mAt < mSize && isRegular(byte(mAt))) {
            const unsigned char c = byte(mAt);
            if (c == '#') {
                const int high = mAt + 1 < mSize ? hexDigit(byte(mAt + 1)) : -1;
                const int low = mAt + 2 < mSize ? hexDigit(byte(mAt + 2)) : -1;
                if (mAt + 2 >= mSize && !mComplete)
                    return RawParse::needsMore;
                if (high >= 0 && low >= 0) {
                    out.text.push_back(static_cast<char>(high * 16 + low));
                    mAt += 3;
                    continue;
                }
                out.strayHash = true;
            }
            out.text.push_back(static_cast<char>(c));
            ++mAt;
        }
        if (mAt >= mSize && !mComplete)
            return RawParse::needsMore;
        out.written.assign(mBytes + start, mAt - start);
        return RawParse::done;
    }

    RawParse literalString(RawValue& out) {
        ++mAt; // the parenthesis
        out.kind = RawValue::Kind::string;
        int open = 1;
        while (mAt < mSize) {
            unsigned char c = byte(mAt++);
            if (c == '\\') {
                if (mAt >= mSize)
                    return RawParse::needsMore;
                c = byte(mAt++);
                switch (c) {
                case 'n':
                    out.text.push_back('\n');
                    break;
                case 'r':
                    out.text.push_back('\r');
                    break;
                case 't':
                    out.text.push_back('\t');
                    break;
                case 'b':
                    out.text.push_back('\b');
                    break;
                case 'f':
                    out.text.push_back('\f');
                    break;
                case '\r':
                    if (mAt < mSize && byte(mAt) == '\n')
                        ++mAt;
                    break;
                case '\n':
                    break;
                default:
                    if (c >= '0' && c <= '7') {
                        int code = c - '0';
                        for (int k = 0; k < 2 && mAt < mSize && byte(mAt) >= '0' && byte(mAt) <= '7'; ++k)
                            code = code * 8 + (byte(mAt++) - '0');
                        out.text.push_back(static_cast<char>(code & 0xff));
                    } else {
                        out.text.push_back(static_cast<char>(c));
                    }
                }
                continue;
            }
            if (c == '(') {
                ++open;
            } else if (c == ')') {
                if (--open == 0)
                    return RawParse::done;
            } else if (c == '\r') {
                // An end of line in a string reads as one line feed, whichever it was.
                if (mAt < mSize && byte(mAt) == '\n')
                    ++mAt;
                c = '\n';
            }
            out.text.push_back(static_cast<char>(c));
        }
        return RawParse::needsMore;
    }

    RawParse hexString(RawValue& out) {
        ++mAt; // the angle bracket
        out.kind = RawValue::Kind::string;
        int high = -1;
        while (mAt < mSize) {
            const unsigned char c = byte(mAt++);
            if (c == '>') {
                if (high >= 0)
                    out.text.push_back(static_cast<char>(high * 16));
                return RawParse::done;
            }
            if (isWhite(c))
                continue;
            const int digit = hexDigit(c);
            if (digit < 0)
                return RawParse::malformed;
            if (high < 0) {
                high = digit;
            } else {
                out.text.push_back(static_cast<char>(high * 16 + digit));
                high = -1;
            }
        }
        return RawParse::needsMore;
    }

    RawParse array(RawValue& out, int depth) {
        ++mAt;
        out.kind = RawValue::Kind::array;
        while (true) {
            if (!skipSpace())
                return RawParse::needsMore;
            if (byte(mAt) == ']') {
                ++mAt;
                return RawParse::done;
            }
            const size_t start = mAt;
            out.items.emplace_back();
            if (const RawParse parsed = value(out.items.back(), depth + 1); parsed != RawParse::done) {
                resumeAfterFailure(start);
                if (!(mayLeaveOut(parsed) && skipJunk()))
                    return parsed;
                out.items.pop_back();
            }
        }
    }

    // In a lenient read, skips what cannot start a value here: a word, or one delimiter that is out of
    // place. False when nothing was skipped.
    bool skipJunk() {
        const size_t start = mAt;
        while (mAt < mSize && isRegular(byte(mAt)))
            ++mAt;
        if (mAt == start && mAt < mSize && byte(mAt) != '>' && byte(mAt) != ']')
            ++mAt;
        return mAt != start;
    }

    RawParse dictionary(RawValue& out, int depth) {
        mAt += 2;
        out.kind = RawValue::Kind::dictionary;
        // An object's own dictionary has a handful of entries; room for them at once.
        if (depth == 0)
            out.entries.reserve(12);
        while (true) {
            if (!skipSpace())
                return RawParse::needsMore;
            if (byte(mAt) == '>') {
                if (mAt + 1 >= mSize)
                    return RawParse::needsMore;
                if (byte(mAt + 1) != '>')
                    return RawParse::malformed;
                mAt += 2;
                return RawParse::done;
            }
            if (byte(mAt) != '/') {
                if (!mLenient)
                    return RawParse::malformed;
                // What stands where a key belongs is left out, a value with it.
                const size_t start = mAt;
                RawValue junk;
                if (value(junk, depth + 1) == RawParse::done && mAt > start)
                    continue;
                resumeAfterFailure(start);
                if (mTooDeep || !skipJunk())
                    return RawParse::malformed;
                continue;
            }
            out.entries.emplace_back();
            auto& entry = out.entries.back();
            if (const RawParse parsed = name(entry.first); parsed != RawParse::done)
                return parsed;
            const size_t afterKey = mAt;
            if (const RawParse parsed = value(entry.second, depth + 1); parsed != RawParse::done) {
                resumeAfterFailure(afterKey);
                if (!(mayLeaveOut(parsed) && skipJunk()))
                    return parsed;
                out.entries.pop_back();
            }
        }
    }

    // The value of `text`, a number as isNumber takes it: digits, at most one point, and a sign. Within
    // a step of the last digit of a double of what strtod reads, which is all the comparison needs.
    static double numberOf(const std::string& text) {
        size_t k = 0;
        const bool negative = !text.empty() && text[0] == '-';
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            k = 1;
        double whole = 0;
        double scale = 1;
        bool fraction = false;
        for (; k < text.size(); ++k) {
            if (text[k] == '.') {
                fraction = true;
                continue;
            }
            whole = whole * 10 + (text[k] - '0');
            if (fraction)
                scale *= 10;
        }
        return (negative ? -whole : whole) / scale;
    }

    // Whether `text` is an integer as PDF writes one.
    static bool isInteger(const std::string& text) {
        size_t k = text.size() > 1 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
        if (k == text.size())
            return false;
        for (; k < text.size(); ++k)
            if (text[k] < '0' || text[k] > '9')
                return false;
        return true;
    }

    // Whether `text` is a number as PDF writes one: an optional sign, digits and at most one point.
    static bool isNumber(const std::string& text) {
        size_t k = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
        bool digits = false;
        bool point = false;
        for (; k < text.size(); ++k) {
            if (text[k] >= '0' && text[k] <= '9')
                digits = true;
            else if (text[k] == '.' && !point)
                point = true;
            else
                return false;
        }
        return digits;
    }

    RawParse wordValue(RawValue& out) {
        const std::string first = word();
        if (!wordEnds())
            return RawParse::needsMore;
        if (first == "null") {
            out.kind = RawValue::Kind::null;
            return RawParse::done;
        }
        if (first == "true" || first == "false") {
            out.kind = RawValue::Kind::boolean;
            out.text = first;
            return RawParse::done;
        }
        if (!isNumber(first)) {
            if (first.empty())
                return RawParse::malformed;
            out.kind = RawValue::Kind::word;
            out.text = first;
            return RawParse::done;
        }
        out.kind = RawValue::Kind::number;
        out.text = first;
        out.number = numberOf(first);
        if (!isInteger(first) || first[0] == '+' || first[0] == '-')
            return RawParse::done;
        // "N G R" is a reference.
        const size_t after = mAt;
        if (!skipSpace())
            return mComplete ? RawParse::done : RawParse::needsMore;
        if (byte(mAt) < '0' || byte(mAt) > '9') {
            mAt = after;
            return RawParse::done;
        }
        const std::string second = word();
        if (!wordEnds() && !mComplete)
            return RawParse::needsMore;
        if (isInteger(second) && skipSpace() && byte(mAt) == 'R') {
            if (mAt + 1 >= mSize && !mComplete)
                return RawParse::needsMore;
            if (mAt + 1 >= mSize || !isRegular(byte(mAt + 1))) {
                ++mAt;
                out.kind = RawValue::Kind::reference;
                out.objectNumber = std::atoi(first.c_str());
                out.generation = std::atoi(second.c_str());
                return RawParse::done;
            }
        } else if (mAt >= mSize && !mComplete) {
            return RawParse::needsMore;
        }
        mAt = after;
        return RawParse::done;
    }

    const char* mBytes;
    size_t mSize;
    bool mComplete;
    bool mLenient;
    size_t mAt = 0;
    bool mTooDeep = false; // a value was nested deeper than kDeepest
};

// A name for a message: as written, cut to a readable length, with its length when cut.
// `bytes` for a message: a byte that is not a visible ASCII character as #XX, as a name writes it.
std::string printable(const std::string& bytes) {
    std::string shown;
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f) {
            shown.push_back(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "#%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

std::string shownName(const RawValue& name) {
    const std::string& written = name.written.empty() ? name.text : name.written;
    if (written.size() <= 40)
        return "/" + printable(written);
    return "/" + printable(written.substr(0, 32)) + "... (" +
           formatted(translated("{1} bytes"), {std::to_string(name.text.size())}) + ")";
}

std::string shownValue(const RawValue& value) {
    switch (value.kind) {
    case RawValue::Kind::null:
        return "null";
    case RawValue::Kind::boolean:
    case RawValue::Kind::number:
    case RawValue::Kind::word:
        return printable(value.text);
    case RawValue::Kind::name:
        return shownName(value);
    case RawValue::Kind::string:
        return translated("a string");
    case RawValue::Kind::array:
        return translated("an array");
    case RawValue::Kind::dictionary:
        return translated("a dictionary");
    case RawValue::Kind::reference:
        return std::to_string(value.objectNumber) + " " + std::to_string(value.generation) + " R";
    }
    return {};
}

// Why a name may not come back as the input holds it, when MuPDF is known not to keep it.
std::string nameCause(const RawValue& name) {
    if (name.text.size() > kLongestMuPdfName)
        return formatted(translated("the name {1} is longer than the {2} bytes MuPDF keeps of a name"),
                         {shownName(name), std::to_string(kLongestMuPdfName)});
    if (name.strayHash)
        return formatted(translated("the name {1} holds a # that starts no escape, which MuPDF writes as "
                                    "another name"),
                         {shownName(name)});
    return {};
}

// The causes found in `value` (the input's), for a difference under it.
std::string causeWithin(const RawValue& value) {
    if (value.kind == RawValue::Kind::name)
        return nameCause(value);
    for (const RawValue& item : value.items)
        if (std::string cause = causeWithin(item); !cause.empty())
            return cause;
    for (const auto& [key, item] : value.entries) {
        if (std::string cause = nameCause(key); !cause.empty())
            return cause;
        if (std::string cause = causeWithin(item); !cause.empty())
            return cause;
    }
    return {};
}

bool sameNumber(double a, double b) {
    if (a == b)
        return true;
    // MuPDF holds a real number in single precision and writes the shortest decimal that reads back
    // as that value.
    return static_cast<float>(a) == static_cast<float>(b) ||
           std::fabs(a - b) <= std::fabs(a) * 1.2e-7 + 1e-30;
}

bool isPageDictionary(const RawValue& value) {
    for (const auto& [key, item] : value.entries)
        if (key.text == "Type" && item.kind == RawValue::Kind::name && item.text == "Page")
            return true;
    return false;
}

// A key or item on the way from an object down to where it differs.
struct Step {
    const RawValue* key; // a dictionary's key, or null for an array's item
    size_t index;
};

class Comparison {
  public:
    Comparison(const std::vector<std::string>& changed, const std::vector<std::string>& onPages,
               bool compareStrings)
        : mChanged(changed), mOnPages(onPages), mCompareStrings(compareStrings) {}

    // What differs between `before` and `after`, the object itself when `top`; empty when nothing does.
    std::string compare(const RawValue& before, const RawValue& after, bool top) {
        if (before.kind != after.kind) {
            if (std::string cause = causeWithin(before); !cause.empty())
                return at(cause);
            return at(formatted(translated("{1} in the input is written as {2}"),
                                {shownValue(before), shownValue(after)}));
        }
        switch (before.kind) {
        case RawValue::Kind::null:
            return {};
        case RawValue::Kind::boolean:
        case RawValue::Kind::word:
            if (before.text == after.text)
                return {};
            return at(formatted(translated("{1} in the input is written as {2}"),
                                {shownValue(before), shownValue(after)}));
        case RawValue::Kind::number:
            if (sameNumber(before.number, after.number))
                return {};
            return at(formatted(translated("{1} in the input is written as {2}"),
                                {shownValue(before), shownValue(after)}));
        case RawValue::Kind::name:
            if (sameName(before, after))
                return {};
            if (std::string cause = nameCause(before); !cause.empty())
                return at(cause);
            return at(formatted(translated("{1} in the input is written as {2}"),
                                {shownName(before), shownName(after)}));
        case RawValue::Kind::string:
            if (!mCompareStrings || before.text == after.text)
                return {};
            return at(translated("a string is written with other bytes"));
        case RawValue::Kind::reference:
            if (before.objectNumber == after.objectNumber && before.generation == after.generation)
                return {};
            return at(formatted(translated("{1} in the input is written as {2}"),
                                {shownValue(before), shownValue(after)}));
        case RawValue::Kind::array:
            for (size_t k = 0; k < before.items.size() && k < after.items.size(); ++k) {
                mPath.push_back(Step{nullptr, k});
                std::string found = compare(before.items[k], after.items[k], false);
                mPath.pop_back();
                if (!found.empty())
                    return found;
            }
            if (before.items.size() != after.items.size())
                return at(
                    formatted(translated("an array of {1} items is written with {2}"),
                              {std::to_string(before.items.size()), std::to_string(after.items.size())}));
            return {};
        case RawValue::Kind::dictionary:
            return compareDictionaries(before, after, top);
        }
        return {};
    }

  private:
    // The path down to here, as "/Resources/Font[0]".
    std::string path() const {
        std::string shown;
        for (const Step& step : mPath)
            shown += step.key ? shownName(*step.key) : "[" + std::to_string(step.index) + "]";
        return shown;
    }

    // `what`, said of the place the comparison is at.
    std::string at(const std::string& what) const {
        const std::string where = path();
        return where.empty() ? what : where + ": " + what;
    }

    static bool sameName(const RawValue& before, const RawValue& after) {
        // A # that starts no escape has no one meaning: only the same bytes are the same name.
        if (before.strayHash || after.strayHash)
            return before.written == after.written;
        return before.text == after.text;
    }

    // The key as compared: a name with a stray # by its bytes, any other by what it decodes to.
    static std::string keyOf(const RawValue& key) { return key.strayHash ? "#" + key.written : key.text; }

    using Entry = std::pair<RawValue, RawValue>;
    using Keyed = std::vector<std::pair<std::string, const Entry*>>;

    // The entries of `dictionary` by key; of two with one key, the last counts.
    static Keyed keyed(const RawValue& dictionary) {
        Keyed entries;
        entries.reserve(dictionary.entries.size());
        for (const Entry& entry : dictionary.entries)
            entries.emplace_back(keyOf(entry.first), &entry);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Keyed last;
        last.reserve(entries.size());
        for (size_t k = 0; k < entries.size(); ++k)
            if (k + 1 == entries.size() || entries[k + 1].first != entries[k].first)
                last.push_back(entries[k]);
        return last;
    }

    static const Entry* find(const Keyed& entries, const std::string& key) {
        const auto found =
            std::lower_bound(entries.begin(), entries.end(), key,
                             [](const auto& entry, const std::string& k) { return entry.first < k; });
        return found != entries.end() && found->first == key ? found->second : nullptr;
    }

    std::string compareDictionaries(const RawValue& before, const RawValue& after, bool top) {
        const std::vector<std::string>* skipped = top                        ? &mChanged
                                                  : isPageDictionary(before) ? &mOnPages
                                                                             : nullptr;
        // A null entry is none.
        const Keyed written = keyed(after);
        const Keyed held = keyed(before);
        for (const auto& [key, entry] : held) {
            if (isChanged(skipped, entry->first))
                continue;
            const Entry* found = find(written, key);
            if (!found) {
                if (entry->second.kind == RawValue::Kind::null)
                    continue;
                if (std::string cause = nameCause(entry->first); !cause.empty())
                    return at(cause);
                return formatted(translated("{1} is not written"), {path() + shownName(entry->first)});
            }
            mPath.push_back(Step{&entry->first, 0});
            std::string difference = compare(entry->second, found->second, false);
            mPath.pop_back();
            if (!difference.empty())
                return difference;
        }
        for (const auto& [key, entry] : written) {
            if (isChanged(skipped, entry->first) || find(held, key) ||
                entry->second.kind == RawValue::Kind::null)
                continue;
            return formatted(translated("{1} is written where the input has none"),
                             {path() + shownName(entry->first)});
        }
        return {};
    }

    static bool isChanged(const std::vector<std::string>* skipped, const RawValue& key) {
        if (!skipped || key.strayHash)
            return false;
        return std::find(skipped->begin(), skipped->end(), key.text) != skipped->end();
    }

    const std::vector<std::string>& mChanged;
    const std::vector<std::string>& mOnPages;
    bool mCompareStrings;
    std::vector<Step> mPath;
};

} // namespace

RawParse parseValue(const char* bytes, size_t size, RawValue& value) {
    Parser parser(bytes, size, true);
    value = RawValue();
    return parser.value(value, 0);
}

RawParse parseIndirectObject(const char* bytes, size_t size, int expectedNumber, RawValue& value,
                             bool* stream) {
    Parser parser(bytes, size, false);
    value = RawValue();
    if (!parser.skipSpace())
        return RawParse::needsMore;
    const std::string number = parser.word();
    if (!parser.skipSpace())
        return RawParse::needsMore;
    const std::string generation = parser.word();
    if (!parser.skipSpace())
        return RawParse::needsMore;
    const std::string keyword = parser.word();
    if (!parser.wordEnds())
        return RawParse::needsMore;
    if (keyword != "obj" || number.empty() || generation.empty() ||
        number.find_first_not_of("0123456789") != std::string::npos ||
        generation.find_first_not_of("0123456789") != std::string::npos)
        return RawParse::malformed;
    if (expectedNumber > 0 && std::atoi(number.c_str()) != expectedNumber)
        return RawParse::malformed;
    const RawParse parsed = parser.value(value, 0);
    if (parsed == RawParse::done && stream) {
        *stream = false;
        if (parser.skipSpace())
            *stream = parser.word() == "stream";
    }
    return parsed;
}

RawParse parseObjectLeniently(const char* bytes, size_t size, int expectedNumber, RawValue& value,
                              size_t* streamStart) {
    Parser parser(bytes, size, false, true);
    value = RawValue();
    if (!parser.skipSpace())
        return RawParse::needsMore;
    const std::string number = parser.word();
    parser.skipSpace();
    const std::string generation = parser.word();
    parser.skipSpace();
    const std::string keyword = parser.word();
    if (keyword != "obj" || std::atoi(number.c_str()) != expectedNumber)
        return RawParse::malformed;
    const RawParse parsed = parser.value(value, 0);
    *streamStart = 0;
    if (parsed == RawParse::done && parser.skipSpace() && parser.word() == "stream") {
        // The data starts after the end of line that follows the keyword.
        size_t at = parser.at();
        if (at < size && bytes[at] == '\r')
            ++at;
        if (at < size && bytes[at] == '\n')
            ++at;
        *streamStart = at;
    }
    return parsed;
}

RawParse parseValueLeniently(const char* bytes, size_t size, RawValue& value) {
    Parser parser(bytes, size, true, true);
    value = RawValue();
    return parser.value(value, 0);
}

bool parseObjectStreamHeader(const char* bytes, size_t size, int count,
                             std::vector<std::pair<int, size_t>>& pairs) {
    Parser parser(bytes, size, true);
    pairs.clear();
    for (int k = 0; k < count; ++k) {
        if (!parser.skipSpace())
            return false;
        const std::string number = parser.word();
        if (!parser.skipSpace())
            return false;
        const std::string offset = parser.word();
        if (number.empty() || offset.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
            offset.find_first_not_of("0123456789") != std::string::npos)
            return false;
        pairs.emplace_back(std::atoi(number.c_str()),
                           static_cast<size_t>(std::strtoull(offset.c_str(), nullptr, 10)));
    }
    return true;
}

bool holdsNameMuPdfMayChange(const char* bytes, size_t size) {
    size_t run = 0;
    bool inName = false;
    for (size_t k = 0; k < size; ++k) {
        const unsigned char c = static_cast<unsigned char>(bytes[k]);
        if (c == '/') {
            inName = true;
            run = 0;
        } else if (inName && isRegular(c)) {
            const bool strayHash =
                c == '#' && (k + 2 >= size || hexDigit(static_cast<unsigned char>(bytes[k + 1])) < 0 ||
                             hexDigit(static_cast<unsigned char>(bytes[k + 2])) < 0);
            if (strayHash || ++run > kLongestMuPdfName)
                return true;
        } else {
            inName = false;
        }
    }
    return false;
}

std::string rawDifference(const RawValue& before, const RawValue& after,
                          const std::vector<std::string>& changed, const std::vector<std::string>& onPages,
                          bool compareStrings) {
    Comparison comparison(changed, onPages, compareStrings);
    return comparison.compare(before, after, true);
}

} // namespace host::pdf
