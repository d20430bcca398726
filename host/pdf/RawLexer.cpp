// The tokens of PDF objects read from a file's bytes, and the scan for names MuPDF may change.
#include "host/pdf/RawLexer.h"

namespace host::pdf {

// Stops on the first byte of a token; a comment runs up to its end of line, and that byte is then
// skipped as white space on the next pass.
bool RawLexer::skipSpace() {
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

std::string RawLexer::word() {
    const size_t start = mAt;
    while (mAt < mSize && isRegular(byte(mAt)))
        ++mAt;
    return std::string(mBytes + start, mAt - start);
}

// Two passes: a fast scan for names with no '#', and a slow one that decodes escapes byte by byte.
RawParse RawLexer::name(RawValue& out) {
    ++mAt; // the slash
    const size_t start = mAt;
    out.kind = RawValue::Kind::name;
    // Most names hold no escape: their bytes are what they mean.
    size_t end = mAt;
    while (end < mSize && isRegular(byte(end)) && byte(end) != '#')
        ++end;
    // The fast path is taken only when a delimiter or white space ends the name inside the bytes;
    // a name reaching the end of the bytes goes to the slow path, which can ask for more.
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
            // An escape cut off by the end of bytes not yet complete may go on in bytes still to
            // be read, so no decision is made on it yet.
            if (mAt + 2 >= mSize && !mComplete)
                return RawParse::needsMore;
            if (high >= 0 && low >= 0) {
                // Two hex digits make one byte: "#4F" adds 4 * 16 + 15 = 79.
                out.text.push_back(static_cast<char>(high * 16 + low));
                mAt += 3;
                continue;
            }
            // A '#' without two hex digits after it is kept as a plain byte, and the name is
            // marked so it is compared by its written bytes.
            out.strayHash = true;
        }
        out.text.push_back(static_cast<char>(c));
        ++mAt;
    }
    if (mAt >= mSize && !mComplete)
        return RawParse::needsMore;
    // `written` is filled only on this path; when it is empty, callers take `text` as the written
    // form.
    out.written.assign(mBytes + start, mAt - start);
    return RawParse::done;
}

RawParse RawLexer::literalString(RawValue& out) {
    ++mAt; // the parenthesis
    out.kind = RawValue::Kind::string;
    // Counts unescaped parentheses, so "(a(b)c)" ends only at its last ')'; escaped ones go
    // through `continue` and never count.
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
            // A backslash before an end of line joins the lines and adds nothing; "\r\n" is taken
            // as one end of line.
            case '\r':
                if (mAt < mSize && byte(mAt) == '\n')
                    ++mAt;
                break;
            case '\n':
                break;
            default:
                // Up to three octal digits: "\101" is 1 * 64 + 0 * 8 + 1 = 65; "\777" is 511, kept
                // as 511 & 0xff = 255.
                if (c >= '0' && c <= '7') {
                    int code = c - '0';
                    for (int k = 0; k < 2 && mAt < mSize && byte(mAt) >= '0' && byte(mAt) <= '7'; ++k)
                        code = code * 8 + (byte(mAt++) - '0');
                    out.text.push_back(static_cast<char>(code & 0xff));
                } else {
                    // Any other escaped byte stands for itself, as in "\(" or "\\".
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

RawParse RawLexer::hexString(RawValue& out) {
    ++mAt; // the angle bracket
    out.kind = RawValue::Kind::string;
    int high = -1;
    while (mAt < mSize) {
        const unsigned char c = byte(mAt++);
        if (c == '>') {
            // An odd count of digits pads the last with zero: "<ABC>" gives the bytes 0xAB and
            // 0xC0.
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

// Takes `text` as already checked by isNumber. The digits build one integer and each digit after
// the point multiplies `scale` by ten: "-1.25" gives 125 / 100, negated to -1.25.
double RawLexer::numberOf(const std::string& text) {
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

bool RawLexer::isInteger(const std::string& text) {
    // A sign is skipped only when something follows it, so "+" alone fails on its own '+' as a
    // non-digit.
    size_t k = text.size() > 1 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (k == text.size())
        return false;
    for (; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    return true;
}

bool RawLexer::isNumber(const std::string& text) {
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
    // A lone sign or point has no digits and is not a number; "5." and ".5" are.
    return digits;
}

// Works on raw bytes with no tokens: any '/' starts a run, inside strings and streams as well.
bool holdsNameMuPdfMayChange(const char* bytes, size_t size) {
    size_t run = 0;
    bool inName = false;
    for (size_t k = 0; k < size; ++k) {
        const unsigned char c = static_cast<unsigned char>(bytes[k]);
        if (c == '/') {
            inName = true;
            run = 0;
        } else if (inName && RawLexer::isRegular(c)) {
            // A '#' with fewer than two bytes after it counts as stray.
            const bool strayHash =
                c == '#' &&
                (k + 2 >= size || RawLexer::hexDigit(static_cast<unsigned char>(bytes[k + 1])) < 0 ||
                 RawLexer::hexDigit(static_cast<unsigned char>(bytes[k + 2])) < 0);
            // `run` counts bytes as written, an escape as three.
            if (strayHash || ++run > kLongestMuPdfName)
                return true;
        } else {
            // White space or a delimiter ends the name; another '/' starts a new run at zero.
            inName = false;
        }
    }
    return false;
}

} // namespace host::pdf
