// MuPDF's lexer keeps the first 127 bytes of a name; before a save writes objects, the names it cut short
// are given back their whole length from the input's own bytes, so that the save writes them as the
// input holds them.
#pragma once

#include "host/core/DocumentBackend.h"
#include "host/pdf/PdfInputObjects.h"

#include <vector>

namespace host::pdf {

struct DocumentState;

// Gives names longer than MuPDF's lexer keeps back their whole length in MuPDF's copy of each object
// that a save in `mode` will write (for an incremental update the objects the document changed, for a
// full rewrite every object), from the input's own bytes, so that MuPDF writes them as the input holds
// them. What cannot be matched is left as it is, for checkRewrittenObjects to find.
void restoreLongNames(DocumentState& document, const std::vector<OriginalEntry>& originals, SaveMode mode);

} // namespace host::pdf
