// Generated PDF files of many pages, for the benchmark and the end-to-end tests of large documents.
#pragma once

#include <string>

namespace kalvet_test {

// Writes (once; an existing file is reused) a PDF of `pages` pages into `folder`: a flat page tree,
// every page with its own MediaBox [0 0 612 792], every even-numbered page from 0 (so the first, third,
// ...) also with its own TrimBox [18 18 594 774]. Returns its path.
std::string writeLargePdf(const std::string& folder, int pages);

// Writes (once, as writeLargePdf) a PDF whose page tree is a chain of `depth` /Pages nodes, each the
// only kid of the one above, with one page at the bottom: own MediaBox [0 0 612 792] and own TrimBox
// [36 36 576 756], and /Rotate 90 on the top node, for the page to inherit. Returns its path.
std::string writeDeepPdf(const std::string& folder, int depth);

// The bytes of a small PDF of `pages` pages as prepress files come: each page with its own MediaBox,
// BleedBox and TrimBox (the bleed 3 to 7 mm around the trim, the paper 3 to 7 mm more), and a line of
// text naming the page and `seed`. The sizes vary from page to page and, by `seed`, from file to file.
std::string boxedPdf(int pages, unsigned seed);

} // namespace kalvet_test
