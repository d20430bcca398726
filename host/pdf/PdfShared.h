// What the files of the PDF document share: the helpers that more than one of them uses.
//
// The document is one public class, PdfDocument (PdfDocument.h), over the state of one open file,
// DocumentState (PdfDocumentState.h), in files of one concern each, as MuPDF splits its own:
// - PdfDocument.cpp: opening a file, closing it, and the Cos objects handed out;
// - PdfDocumentState.cpp: the open file's state and its page look-up;
// - PdfBoxes.cpp: the page boxes and /Rotate, read and set;
// - PdfDrawing.cpp: drawing a page;
// - PdfPageTree.cpp: the walk of the page tree and the entries a page inherits up /Parent;
// - PdfRepair.cpp: rebuilding a cross-reference that leaves the catalogue out, and the objects MuPDF
//   cannot read repaired before a full rewrite;
// - PdfSecurity.cpp: passwords, permissions, certification and signatures;
// - PdfSaving.cpp: the one write path of a save, to a file or into memory (SaveDestination.cpp), and
//   what each kind of save needs before MuPDF writes;
// - PdfXrefJoining.cpp: an appended update's cross-reference joined into one subsection;
// - PdfReadBack.cpp: the read-back check of a saved file before it replaces anything;
// - PdfInputObjects.cpp: the input's objects read from its own bytes by our own parser (RawLexer.cpp
//   for the tokens, RawObject.cpp for the values, RawDifference.cpp to compare two objects);
// - PdfLongNames.cpp: long names MuPDF read cut short given back whole before it writes;
// - PdfRewriteCheck.cpp: each object a save wrote anew compared with the input's own bytes.
// The helpers below are in PdfShared.cpp, but for the allocator and the render cookie, which are in
// MuPdfLimits.cpp with the other limits on what MuPDF may spend.
#pragma once

#include <mupdf/fitz.h>

#include <cstddef>
#include <string>

namespace host {
namespace pdf {

// The deepest page tree the document follows whole: an entry a page inherits is looked for up to this
// many /Pages nodes above the page, and MuPDF's own page map and page look-ups (drawing) are used only
// on a tree no deeper, as they walk the tree by recursion or check each level against every level
// above it. Real page trees are a handful of levels deep; a deeper one is walked by the host alone.
constexpr size_t maxPageTreeDepth = 64;

// MuPDF prints its warnings and errors to stderr by default. The document reports errors through
// HostException with MuPDF's reason instead, and its warnings (such as a repair on opening) are noise
// for the host's callers, so both are dropped.
void quiet(void*, const char*);

// The allocator a new MuPDF context is given: the one that counts against limitMuPdfMemory's budget
// (MuPdfLimits.h), or null (MuPDF's own) without a budget.
const fz_alloc_context* muPdfAllocator();
// A MuPDF context for one document, quiet (see quiet), with muPdfAllocator's allocator: one a closed
// document gave back when there is one, else a new one; null when memory runs out. Making a context
// allocates and clears its store's table of 4,096 entries, a quarter of a megabyte, which under
// AddressSanitizer is a fresh mapping each time, filled and unmapped again: most of what opening a
// small file costs there. A context given back holds nothing of its document: its store and glyph cache
// are emptied.
fz_context* takeContext();
// Gives back `ctx`, whose document is dropped, for a later document (or drops it).
void giveBackContext(fz_context* ctx);
// Drops the contexts given back (their allocator is no longer the one new documents get).
void dropSpareContexts();
// The cookie every page is drawn with, whose abort flag stopRendering sets.
fz_cookie* renderCookie();

// Pages as people count them, from 1.
std::string pageName(int index);

// A MuPDF stream over a copy of `bytes` (the stream keeps the copy). MuPDF calls: run it inside
// muPdfTry, which tells why it could not be made.
fz_stream* openBytes(fz_context* ctx, const std::string& bytes);

} // namespace pdf
} // namespace host
