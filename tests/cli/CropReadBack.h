// What a crop through kalvet-host leaves in a file, read back with qpdf: shared by the tests of crop
// and of serve, which runs crops as its jobs.
#pragma once

#include <string>

namespace kalvet_test {

// Every page of `file` with its own `box` shows that box as a reader takes it (normalised, within the
// MediaBox) as its crop box and media box; a page whose box has no area there, or that showed it
// already, keeps its crop box and media box, as do the pages without the box. qpdf reads both files.
void expectCropped(const std::string& original, const std::string& file, const char* box);

} // namespace kalvet_test
