// Repair of a damaged PDF file: its cross-reference rebuilt from the objects in the file, and what the
// document then tells about it.
#pragma once

#include "host/pdf/MuPdfTry.h"

#include <string>
#include <vector>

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

// Before a full rewrite, which writes every object: each object in use that MuPDF cannot read (a
// damaged dictionary, say) is repaired where it can be. One that nothing refers to is left out; one
// that is referred to is read again by our own parser, leaving out what cannot be read in its
// dictionaries and arrays (a word where a key belongs, with the value after it), from the file or
// from its object stream decoded, and put in its place with its stream data as the file holds it.
// One in an object stream whose data cannot be decoded is written as null, as every reader takes it.
// What was repaired is said in `repairs`, but for an object read whole (MuPDF may fail on a sound
// object for another one in its object stream). An object that
// cannot be repaired raises HostException(fileWrite) naming the input's object and MuPDF's reason;
// memory running out raises general.
void repairUnwritableObjects(DocumentState& document, std::vector<std::string>& repairs);

} // namespace host::pdf
