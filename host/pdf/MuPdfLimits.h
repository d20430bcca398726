// Bounds on what MuPDF may spend, for a caller that must keep a run within limits (a pipeline that
// renders files nobody has looked at: one small file may take minutes and gigabytes to draw).
#pragma once

#include "host/core/Exported.h"
#include <cstddef>

namespace host {

// From now on, every MuPDF context made counts its allocations against one budget of `bytes` for the
// whole process; an allocation past it fails, which MuPDF answers by emptying its caches and, when
// that is not enough, with an out-of-memory error. Call it before the documents are opened.
KALVET_EXPORTED void limitMuPdfMemory(std::size_t bytes);
// True once an allocation was refused for the budget.
KALVET_EXPORTED bool muPdfMemoryRanOut();
// How many allocations were refused for the budget so far (see MuPdfMemoryWatch in MuPdfTry.h).
std::size_t muPdfAllocationsRefused();

// Asks the page being drawn, and every page drawn after, to stop at MuPDF's next check. Safe to call
// from another thread: that is what it is for.
KALVET_EXPORTED void stopRendering();
// True once stopRendering was called.
KALVET_EXPORTED bool renderingStopped();

} // namespace host
