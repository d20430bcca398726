// The table of kalvet-host's options: how each is written, the value it takes, which commands take it,
// what it does, and how its value is read into Options. Parsing (Options.cpp), --help (HelpText.cpp),
// the man page and the completion follow this one table (the last two held to it by a test), so a new
// option is one row.
#pragma once

#include "Options.h"

#include <string>

namespace cli {

struct OptionRow {
    const char* name;           // "--plugin"; "-o"
    const char* value;          // the value's name in --help ("PATH"), or null for a switch
    const char* const* allowed; // the values it allows, null-terminated; null when any value may do
    CommandSet commands;        // the commands that take it
    const char* help;           // its description in --help
    // Reads `value` (one of `allowed` when there is such a list) into `options`; false when the value is
    // wrong, with the reason in `error` or, left empty, the generic "bad value".
    bool (*apply)(Options& options, const std::string& value, std::string& error);
};

// The rows, in the order --help lists them.
struct OptionRows {
    const OptionRow* first;
    const OptionRow* last;
    const OptionRow* begin() const { return first; }
    const OptionRow* end() const { return last; }
};
OptionRows optionRows();

// The row of the option written `name` ("--pages", "-o"), or null.
const OptionRow* findOption(const std::string& name);

// Whether the values `option` allows are box names, which it takes as people type them (TrimBox,
// trimbox) and by their short names (trim).
bool takesBoxName(const OptionRow& option);

// "a|b|c" for an option with a list of values, else the value's name: how --help writes the value.
std::string valueForm(const OptionRow& option);

} // namespace cli
