// Repair of a damaged PDF file: its cross-reference rebuilt from the objects in the file, and what the
// document then tells about it.
#pragma once

#include "host/pdf/MuPdfTry.h"

struct fz_context;
struct pdf_document;

namespace host::pdf {

struct DocumentState;

// Rebuilds the cross-reference of `doc` from the objects in the file, as MuPDF's repair on opening
// does, for a file whose cross-reference reads without error and yet leaves the catalogue out. The
// outcome is false when that fails too.
MuPdfOutcome repairCrossReference(fz_context* ctx, pdf_document* doc);

// Adds the notice a file repaired on opening carries: its pages are the tree as MuPDF rebuilt it.
void noteRepairOnOpening(DocumentState& document);

} // namespace host::pdf
