// kalvet-host boxes: each page's boxes of one or more PDF files, as a table or as JSON. It needs MuPDF
// alone, neither the plug-in nor the test host, so the program that starts first runs it itself.
#pragma once

#include "Options.h"

namespace cli {

// `options.arguments`: "boxes", then the files. Returns the exit code.
int runBoxes(const Options& options);

} // namespace cli
