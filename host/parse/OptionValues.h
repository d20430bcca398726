// The values of kalvet-host's options that are plain numbers and names: --zoom, --page, --size,
// --timeout, --max-memory, --host-version, --table and --language. Each reader takes the value as
// written and gives what it means, or false; the option table says what the user is told.
#pragma once

#include <cstdint>
#include <string>

namespace cli {

// A whole number from `low` to `high` as strtol reads it in decimal (spaces and a sign may lead:
// " 12", "+12"); false for anything after the digits, no digits, or a number out of range.
bool parseWholeNumber(const std::string& text, long low, long high, long& value);
// A number from `low` to `high` as strtod reads it ("0.5", "2", "1e-1"); false for anything after the
// number, no number, or one out of range (never NaN).
bool parseDecimalNumber(const std::string& text, double low, double high, double& value);

// A version MAJOR or MAJOR.MINOR ("15.0", "9"), each part a whole number from 0 to 32767.
bool parseVersion(const std::string& text, std::int16_t& major, std::int16_t& minor);
// A host table and the version it is offered at: NAME=MAJOR.MINOR ("AcroView=12.0"); the name is
// what stands before the first "=".
bool parseTableVersion(const std::string& text, std::string& name, std::int16_t& major, std::int16_t& minor);

// A window's size in pixels, WIDTHxHEIGHT ("900x1000"), each from 16 to 20000.
bool parseWindowSize(const std::string& text, int& width, int& height);

// The editor's code for the language `value` names, in any case ("deu", "DEU"; "de" and "en", the
// ISO 639-1 codes of the two languages kalvet-host speaks, name DEU and ENU), or "" when the editor has
// no such language.
std::string editorLanguage(const std::string& value);

} // namespace cli
