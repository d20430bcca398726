// One line of serve's input: the command line of one job, written as a JSON array of strings
// (["crop", "trim", "a.pdf", "-o", "out/a.pdf"]).
#pragma once

#include <string>
#include <vector>

namespace parse {

// The strings of `line` in `arguments`, when it is one JSON array of strings (white space around it at
// most) that is not empty and whose strings hold no NUL character; otherwise false, with why in `error`
// in the user's language: the job is no array; it holds something other than strings or its JSON is
// broken; a string holds a NUL; something follows the array; the array is empty.
bool readServeLine(const std::string& line, std::vector<std::string>& arguments, std::string& error);

} // namespace parse
