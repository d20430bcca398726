// kalvet-host set: sets, copies or removes page boxes (BoxSetting.h says how they are written), in the order
// written, each from the boxes the page has at that moment, and saves as crop does. A box set beyond the
// MediaBox grows the MediaBox (and the CropBox, when the page has one) to hold it. A result that breaks
// the nesting of the boxes where it did not before (a TrimBox outside the BleedBox, say) is refused with
// the rule's name unless --force; a BleedBox, TrimBox or ArtBox left outside a CropBox or MediaBox that
// the run itself made smaller is what cropping does, and is allowed (readers take such a box within
// them).
//
// --json writes one object per file, in the order given (schema, stable):
//   {"file": PATH, "dry_run": BOOL, "pages": N (the pages chosen), "changed": N,
//    "changes": [{"pages": [FIRST, LAST], "box": NAME, "before": BOX, "after": BOX}],
//    "grown": [{"pages": [FIRST, LAST], "box": "MediaBox"|"CropBox"}],
//    "saved": PATH or null, "saving": "incremental"|"full"|"copy"|"none", "warnings": [TEXT...],
//    "error": TEXT or null, "exit": CODE}
//   BOX: [left, bottom, right, top] of the page's own entry, "inherited" for one only on the page tree,
//   or null for none. "pages" to "grown" are left out when the file could not be read.
#pragma once

#include "Options.h"

namespace cli {

// Returns the exit code: kOk, kNothingToChange when no page of any file changed, kRefused for a result
// that breaks nesting (without --force) or a file that forbids changes, kDocumentError for a file that
// cannot be read or a box setting that gives a page no box, the output's codes as crop has them,
// kSomeFilesFailed among several files.
int runSet(const Options& options);

} // namespace cli
