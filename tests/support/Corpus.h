// The shared corpus of real PDF files from other projects' test suites, which lies beside the project
// when it is there (never copied into it).
#pragma once

#include <string>
#include <vector>

namespace kalvet_test {

// The paths of the corpus's PDF files in name order; empty when there is no corpus.
std::vector<std::string> corpusFiles();

} // namespace kalvet_test
