// The tokens of PDF objects as a file's bytes hold them, read by the object reader of RawObject.cpp:
// white space and comments, words, names with their # escapes as written, literal and hexadecimal
// strings, and the numbers PDF writes. Internal to host/pdf.
#pragma once

#include "host/pdf/RawObject.h"

#include <cstddef>
#include <string>

namespace host::pdf {

// A place in the bytes and the tokens read from it. The object reader derives from it and moves
// through the same bytes.
class RawLexer {
  public:
    // `complete`: the bytes end where the value ends, as in an object stream.
    RawLexer(const char* bytes, size_t size, bool complete)
        : mBytes(bytes), mSize(size), mComplete(complete) {}

    size_t at() const { return mAt; }
    void moveTo(size_t at) { mAt = at; }

    // Skips white space and comments; false at the end of the bytes.
    bool skipSpace();
    // The run of regular characters at the current place.
    std::string word();
    // Whether the word ends before the bytes do (a word at the very end may go on in bytes not read).
    bool wordEnds() const { return mAt < mSize || mComplete; }

    // The name at the current place, its slash included.
    RawParse name(RawValue& out);
    // The string in parentheses at the current place.
    RawParse literalString(RawValue& out);
    // The string in angle brackets at the current place.
    RawParse hexString(RawValue& out);

    // The value of `text`, a number as isNumber takes it: digits, at most one point, and a sign. Within
    // a step of the last digit of a double of what strtod reads, which is all the comparison needs.
    static double numberOf(const std::string& text);
    // Whether `text` is an integer as PDF writes one.
    static bool isInteger(const std::string& text);
    // Whether `text` is a number as PDF writes one: an optional sign, digits and at most one point.
    static bool isNumber(const std::string& text);

    static bool isWhite(unsigned char c) {
        return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
    }
    static bool isDelimiter(unsigned char c) {
        return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
               c == '/' || c == '%';
    }
    static bool isRegular(unsigned char c) { return !isWhite(c) && !isDelimiter(c); }
    // The value of a hexadecimal digit, or -1.
    static int hexDigit(unsigned char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

  protected:
    unsigned char byte(size_t at) const { return static_cast<unsigned char>(mBytes[at]); }

    const char* mBytes;
    size_t mSize;
    bool mComplete;
    size_t mAt = 0;
};

} // namespace host::pdf
