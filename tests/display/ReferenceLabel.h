// The label as it must look, drawn independently of the plug-in for comparison.
#pragma once

#include "host/render/ViewSurface.h"

#include <string>

namespace kalvet_test {

// Draws `text` in red, LucidaGrande 12 through Core Text, with its baseline 4 pixels above and 4 pixels
// right of the device point (x, y), onto a white surface of `surface`'s size, and compares the pixels
// of the label's neighbourhood (right of and above the point, the point's own row and column left out)
// with `surface`. Returns "" when they are the same, else the first difference.
std::string compareWithReferenceLabel(host::ViewSurface& surface, int x, int y, const char* text);

} // namespace kalvet_test
