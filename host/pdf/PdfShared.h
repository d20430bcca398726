// What the files of the PDF store share: the helpers that more than one of them uses. The store is one
// class, PdfDocument, in four files as MuPDF splits its own: the document and its objects, boxes and
// drawing (PdfDocument.cpp), the page tree (PdfPageTree.cpp), security and signatures
// (PdfSecurity.cpp), and saving with its read-back check (PdfSaving.cpp); the limits on what MuPDF
// may spend are in MuPdfLimits.cpp.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstddef>
#include <string>

namespace host {
namespace pdf {

// The deepest page tree the store follows whole: an entry a page inherits is looked for up to this
// many /Pages nodes above the page, and MuPDF's own page map and page look-ups (drawing) are used only
// on a tree no deeper, as they walk the tree by recursion or check each level against every level
// above it. Real page trees are a handful of levels deep; a deeper one is walked by the host alone.
constexpr size_t maxPageTreeDepth = 64;

// MuPDF prints its warnings and errors to stderr by default. The backend reports errors through
// HostException with MuPDF's reason instead, and its warnings (such as a repair on opening) are noise
// for the host's callers, so both are dropped.
void quiet(void*, const char*);

// The allocator a new MuPDF context is given: the one that counts against limitMuPdfMemory's budget
// (MuPdfLimits.h), or null (MuPDF's own) without a budget.
const fz_alloc_context* muPdfAllocator();
// The cookie every page is drawn with, whose abort flag stopRendering sets.
fz_cookie* renderCookie();

// Pages as people count them, from 1.
std::string pageName(int index);

// A MuPDF stream over a copy of `bytes` (the stream keeps the copy); null when it cannot be made, with
// the reason in fz_caught_message(ctx).
fz_stream* openBytes(fz_context* ctx, const std::string& bytes);

// The value of `key` on `page` or, walking /Parent, on the nearest node above it that has one (a null
// value counts as none); null when none has one, the walk loops, or the node would be more than
// maxPageTreeDepth nodes above the page. `own` tells whether it is the page's own. MuPDF calls: run it
// inside muPdfTry.
pdf_obj* nearestEntry(fz_context* ctx, pdf_obj* page, pdf_obj* key, bool& own);

} // namespace pdf
} // namespace host
