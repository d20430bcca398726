// The check that a save wrote back every object it rewrote as the input holds it, but for what it meant
// to change, judged from both files' bytes by a parser of our own (RawObject.h) rather than MuPDF's.
#pragma once

#include "host/core/DocumentBackend.h"

#include <cstdint>
#include <string>
#include <vector>

struct fz_context;
struct pdf_document;

namespace host::pdf {

struct DocumentState;

// Where the input holds an object: type 'n' at `offset` in its bytes, 'o' in the object stream
// numbered `offset`, anything else not at all.
struct OriginalEntry {
    char type = 0;
    int64_t offset = 0;
    int generation = 0;
};

// Where the input holds each object, by number, as it was read (before any change of the document's),
// taken before a save: MuPDF's writing moves the document's own entries to the written file.
std::vector<OriginalEntry> originalEntries(const DocumentState& document);

// The bytes of object `number` in the object stream numbered `stream` of `doc`, decoded, from where it
// starts to where the next one starts; empty when the stream cannot be read or does not hold it.
std::string objectStreamMember(fz_context* ctx, pdf_document* doc, int stream, int number);

// Gives names longer than MuPDF's lexer keeps back their whole length in MuPDF's copy of each object
// that a save in `mode` will write (for an incremental update the objects the document changed, for a
// full rewrite every object), from the input's own bytes, so that MuPDF writes them as the input holds
// them. What cannot be matched is left as it is, for checkRewrittenObjects to find.
void restoreLongNames(DocumentState& document, const std::vector<OriginalEntry>& originals, SaveMode mode);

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
