// The check that a save wrote back every object it rewrote as the input holds it, but for what it meant
// to change, judged from both files' bytes by a parser of our own (RawObject.h) rather than MuPDF's;
// the input's side is read by PdfInputObjects.h.
#pragma once

#include "host/core/DocumentBackend.h"
#include "host/pdf/PdfInputObjects.h"

#include <vector>

struct pdf_document;

namespace host::pdf {

struct DocumentState;

// For each object of the input that the saved file `saved` (opened on its own) holds anew — for an
// incremental update every object appended, for a full rewrite every object — compares the object as
// written with the input's own bytes (an object stream's decoded), leaving out the entries the document
// changed (the page boxes set, a /Count put right). Raises HostException(wouldChange) naming the
// input's object and what differs, such as a name MuPDF cut short, unless every such object holds the
// same. An object of the input that the parser cannot read is passed unless its bytes hold a name MuPDF
// may not keep. `originals` is originalEntries(document), taken before the save.
void checkRewrittenObjects(const DocumentState& document, const std::vector<OriginalEntry>& originals,
                           pdf_document* saved, SaveMode mode);

} // namespace host::pdf
