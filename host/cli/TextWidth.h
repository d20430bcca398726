// Columns of text for a terminal: UTF-8 text counted and filled by the characters it shows, as tables
// and --help line up their columns.
#pragma once

#include <cstddef>
#include <string>

namespace cli {

// The characters of the UTF-8 `text`, as a terminal gives them a column each: the bytes that start one.
size_t characterCount(const std::string& text);
// `text` filled with spaces to `width` characters.
std::string padded(std::string text, size_t width);

} // namespace cli
