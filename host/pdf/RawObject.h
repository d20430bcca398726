// PDF objects read straight from a file's bytes by a small parser of our own, independent of MuPDF's
// lexer: names of any length with their # escapes as written, strings, numbers, arrays, dictionaries
// and references. The read-back compares what a save wrote with what the input held through it, so that
// what MuPDF cannot hold (a name longer than its lexer keeps, a # that starts no escape) is found.
// The tokens are read by RawLexer, the values by RawObject.cpp, and rawDifference is RawDifference.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace host::pdf {

// One PDF value as the bytes hold it.
struct RawValue {
    // `word`: a bare word that is no value PDF knows (readers take it each in their own way).
    enum class Kind { null, boolean, number, name, string, array, dictionary, reference, word };
    Kind kind = Kind::null;
    // A name's bytes with its escapes decoded; a string's bytes; a number, boolean or word as written.
    std::string text;
    // A name as written, without the slash, where it holds a #; empty where it is `text`.
    std::string written;
    // A name holding a # that is not followed by two hexadecimal digits: it has no one meaning (readers
    // take the # as it stands or not), and `text` keeps the # as written.
    bool strayHash = false;
    double number = 0;
    int objectNumber = 0; // a reference's
    int generation = 0;
    std::vector<RawValue> items;                        // an array's
    std::vector<std::pair<RawValue, RawValue>> entries; // a dictionary's, in the order written
};

// How a parse ended.
enum class RawParse {
    done,      // a value was read
    needsMore, // the bytes end inside the value
    malformed, // the bytes hold no value this parser reads
};

// Reads the object "N G obj VALUE" at `bytes` (which may go on past it) into `value`; with
// `expectedNumber` above 0, a header for another object is malformed. Only the value is read: for a
// stream, its dictionary, and `stream` is set.
RawParse parseIndirectObject(const char* bytes, size_t size, int expectedNumber, RawValue& value,
                             bool* stream);
// Reads the object "N G obj VALUE" at `bytes` as parseIndirectObject does, but leaves out of a
// dictionary or an array what cannot be read there (a word where a key belongs, with the value after
// it), as a repair. For a stream, `streamStart` is where its data starts in `bytes` (else 0).
RawParse parseObjectLeniently(const char* bytes, size_t size, int expectedNumber, RawValue& value,
                              size_t* streamStart);
// The same for one value at `bytes` that ends where they end, as an object stream holds it.
RawParse parseValueLeniently(const char* bytes, size_t size, RawValue& value);
// Reads one value at `bytes` (leading white space and comments skipped), as an object stream holds
// its objects: the bytes end where the value may end.
RawParse parseValue(const char* bytes, size_t size, RawValue& value);
// Reads the `count` pairs "objectNumber offset" that begin an object stream's decoded data.
bool parseObjectStreamHeader(const char* bytes, size_t size, int count,
                             std::vector<std::pair<int, size_t>>& pairs);

// The longest name MuPDF's lexer keeps, in bytes; it cuts a longer one short.
constexpr size_t kLongestMuPdfName = 127;

// Whether the bytes seem to hold a name MuPDF may read as something else: one longer than it keeps, or
// one with a # that starts no escape (the check where an object cannot be parsed).
bool holdsNameMuPdfMayChange(const char* bytes, size_t size);

// What differs between `before`, the input's object, and `after`, the same object as written, with
// the top-level keys in `changed` and the keys `onPages` of any page dictionary inside (a page written
// within its parent) left out: empty when nothing does. Numbers count as equal when they are the
// same single-precision value, as MuPDF holds them; strings are compared only with `compareStrings`
// (an encrypted file's strings are encrypted anew when written). A null entry is the same as none.
std::string rawDifference(const RawValue& before, const RawValue& after,
                          const std::vector<std::string>& changed, const std::vector<std::string>& onPages,
                          bool compareStrings);

} // namespace host::pdf
