// The page box report of kalvet-host: for each page, its /Rotate and each of MediaBox, CropBox,
// TrimBox, BleedBox and ArtBox as stored (own, inherited or missing) and as the host reports it to a
// plug-in, with the reported box's width and height in the units asked for.
#pragma once

#include "JsonDocuments.h"
#include "host/core/DocumentBackend.h"
#include "host/parse/NumberText.h"
#include "host/parse/Units.h"

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Every page of `document`, counted from 0.
std::vector<int> everyPage(host::DocumentBackend& document);

// `pages` (counted from 0) as a table for people to read: the reported boxes' corners and sizes in
// `units`, the sizes (width and height) as the page is seen, turned by its /Rotate, while the corners are
// the PDF's own coordinates; a run of consecutive pages whose rotation and five boxes are the same is one
// set of rows under "first-last", unless `allPages`. Returns how many of them could not be read.
int printBoxTable(std::ostream& out, host::DocumentBackend& document, const SizeUnits& units,
                  const std::vector<int>& pages, bool allPages);

// As one JSON object, for scripts; `unreadable` is set to how many pages could not be read. The schema
// (stable; documented in the manual page):
//   {"file": PATH, "pages": [{"page": N (from 1), "rotate": DEGREES,
//     "boxes": {"MediaBox": BOX, "CropBox": BOX, "TrimBox": BOX, "BleedBox": BOX, "ArtBox": BOX}}]}
//   BOX: {"entry": "own"|"inherited"|"missing", "numbers": [x0, y0, x1, y1] as the file holds them
//     (absent when missing or malformed), "malformed": WHY (only when malformed),
//     "reported": [left, bottom, right, top] as the host reports it, "default": true when the host fell
//     back to another box, "taken_as_intersection": true when the entry reaches outside the MediaBox and
//     the host reports its intersection with it, "width" and "height" of the reported box in "units" as
//     the page is seen (swapped on a page turned a quarter by /Rotate; "reported" stays in PDF points),
//     or "error": WHY when the host refuses to report it}
// A page that cannot be read is {"page": N, "error": WHY}.
Json boxReport(const std::string& path, host::DocumentBackend& document, const SizeUnits& units,
               const std::vector<int>& pages, int& unreadable);

} // namespace cli
