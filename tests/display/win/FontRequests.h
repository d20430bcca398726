// The fonts a loaded module asks GDI for: its import of CreateFontIndirectA is pointed at a recorder
// that keeps each description and then makes the font as GDI would. Wine's GDI answers a face name it
// lacks with another face, so a test that wants the face a label asked for reads the request.
#pragma once

#include <windows.h>

#include <vector>

namespace kalvet_test {

// Records the fonts `module` makes from now on; false when it does not import CreateFontIndirectA.
bool recordFontRequests(HMODULE module);
// The descriptions recorded so far, in order.
std::vector<LOGFONTA>& fontRequests();

} // namespace kalvet_test
