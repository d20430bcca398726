// Warnings of kalvet-host: what the document store put right when opening a file, and page boxes that
// are used as they stand although they look wrong (no area, reaching outside the MediaBox). All of them
// are told through the output channel's tellWarnings, one line each.
#pragma once

#include "host/core/DocumentBackend.h"

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// What the store put right when opening `document`, and a warning for each of the pages' `boxNames`
// that has no area or reaches outside the MediaBox. A box that cannot be read is left to the box table
// or the command to report.
std::vector<std::string> documentWarnings(host::DocumentBackend& document,
                                          const std::vector<const char*>& boxNames);

} // namespace cli
