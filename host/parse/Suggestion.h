// The known word nearest to a mistyped one, for "did you mean ...?".
#pragma once

#include <string>
#include <vector>

namespace cli {

// `word` in lower case (ASCII letters), as words people type are matched whatever their case.
std::string lowerCase(const std::string& word);

// The word of `known` nearest to `word` by edits (a letter added, dropped, changed or two swapped),
// when it is near enough to be what was meant: at most two edits, and fewer than half the word's
// letters. Empty when none is.
std::string nearestWord(const std::string& word, const std::vector<std::string>& known);

// " (did you mean WORD?)" for the nearest word of `known`, or "" when none is near.
std::string didYouMean(const std::string& word, const std::vector<std::string>& known);

} // namespace cli
