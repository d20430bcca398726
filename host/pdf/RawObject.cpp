// The object reader: values, arrays, dictionaries and references over the tokens of RawLexer, strictly
// or as a repair, and the entry points that read an object, a value or an object stream's header.
#include "host/pdf/RawObject.h"

#include "host/pdf/RawLexer.h"

#include <cstdlib>

namespace host::pdf {

namespace {

// Deeper nesting than this is not read (a page dictionary is a few levels deep).
constexpr int kDeepest = 256;

// Values over the lexer's tokens, strictly or, `lenient`, leaving out what cannot be read.
class Parser : public RawLexer {
  public:
    // `complete`: the bytes end where the value ends, as in an object stream. `lenient`: what cannot be
    // read in a dictionary or an array is left out.
    Parser(const char* bytes, size_t size, bool complete, bool lenient = false)
        : RawLexer(bytes, size, complete), mLenient(lenient) {}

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

    // The value at the current place, `depth` levels down in arrays and dictionaries.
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

    // What a word at the current place is: null, a boolean, a number, a reference "N G R", or a word
    // PDF does not know.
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

    bool mLenient;
    bool mTooDeep = false; // a value was nested deeper than kDeepest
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

} // namespace host::pdf
