// Generated PDF files of many pages, for the benchmark and the end-to-end tests of large documents.
#pragma once

#include <string>

namespace kalvet_test {

// Writes (once; an existing file is reused) a PDF of `pages` pages into `folder`: a flat page tree,
// every page with its own MediaBox [0 0 612 792], every even-numbered page from 0 (so the first, third,
// ...) also with its own TrimBox [18 18 594 774]. Returns its path.
std::string writeLargePdf(const std::string& folder, int pages);

} // namespace kalvet_test
