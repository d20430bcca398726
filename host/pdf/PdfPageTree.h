// The page tree of the PDF document: the walk that finds every page once, and the entries a page
// inherits up /Parent.
#pragma once

struct fz_context;
struct pdf_obj;

namespace host::pdf {

struct DocumentState;

// Finds the pages of `document` in its page tree, once each, in order (DocumentState::pages), puts
// every wrong /Count right and says so in the notices, and has MuPDF build its page map when the tree
// is one it can build it for. A file whose catalogue or page tree cannot be found even after
// rebuilding its cross-reference raises badDocument; memory running out raises general.
void walkPageTree(DocumentState& document);

// The value of `key` on `page` or, walking /Parent, on the nearest node above it that has one (a null
// value counts as none); null when none has one, the walk loops, or the node would be more than
// maxPageTreeDepth (PdfShared.h) nodes above the page. `own` tells whether it is the page's own. MuPDF
// calls: run it inside muPdfTry.
pdf_obj* nearestEntry(fz_context* ctx, pdf_obj* page, pdf_obj* key, bool& own);

} // namespace host::pdf
