// How the host answers PDPageGetBox, from the entries the document store finds:
//   MediaBox: the page's own or inherited entry; without one, or for one without area, US Letter
//             (0 0 612 792), as PDF readers take it.
//   CropBox:  the page's own or inherited entry; without one, the MediaBox.
//   TrimBox, BleedBox, ArtBox: the page's own entry only (PDF does not inherit them); without one,
//             the CropBox.
// An entry whose value is null counts as missing, as PDF says. An entry that is present but is not an
// array of four numbers raises HostException(badBox) naming the page and the box, when the answer
// depends on it: the box asked for, or the CropBox or MediaBox it falls back to. An inherited TrimBox,
// BleedBox or ArtBox plays no part, malformed or not. The result is normalised from any two opposite
// corners (left < right, bottom < top) and converted to 16.16 fixed point, rounding to the nearest
// value and saturating at the fixed-point range.
// Every box but the MediaBox is then taken as a PDF reader takes it: as its intersection with the
// MediaBox, since no box of a page reaches past its paper. A TrimBox, BleedBox or ArtBox that does not
// meet the MediaBox at all is reported as a rectangle without area on the MediaBox's edge (a page
// cropped to it would have no size); a CropBox that does not meet it gives way to the MediaBox, as
// readers show such a page whole.
#pragma once

#include "../../sdk/ASTypes.h"
#include "DocumentBackend.h"

#include <string>

namespace host {

struct ResolvedBox {
    ASFixedRect rect{};
    // True when the rectangle came from the box's own entry (or, for MediaBox and CropBox, an inherited
    // one); false when a default applied.
    bool fromEntry = false;
    // True when the entry reaches outside the MediaBox and `rect` is its intersection with it.
    bool clipped = false;
};

// Raises HostException(badParameter) for a name other than the five boxes.
ResolvedBox resolvePageBox(DocumentBackend& document, int pageIndex, const char* boxName);

// What a reader sees of a page: its MediaBox and its CropBox within it, as resolvePageBox reports them,
// the MediaBox read once for both.
struct ShownPage {
    ResolvedBox crop, media;
};
ShownPage shownPage(DocumentBackend& document, int pageIndex);

// What is worth a warning about a well-formed box: no area, or reaching outside the page's MediaBox
// (taken as its intersection with it). Empty when the box is fine, or the page has no usable entry of its own
// (inherited for CropBox and MediaBox) for it. Raises for a name other than the five boxes, and for a
// malformed entry of the box itself or of the MediaBox it is compared with.
std::string boxWarning(DocumentBackend& document, int pageIndex, const char* boxName);

// "page N" for the 0-based `pageIndex`, as people count pages.
std::string pageLabel(int pageIndex);

ASFixed fixedFromDouble(double value);
double doubleFromFixed(ASFixed value);
// The four numbers of `rect` (left bottom right top) as text, "36 36 576 756".
std::string rectText(const ASFixedRect& rect);
ASFixedRect normalisedRect(double x0, double y0, double x1, double y1);
// `rect` within `bounds`: each edge moved inside `bounds` where it lies outside. Two rectangles that do
// not meet give a rectangle without area on the edge of `bounds` nearest to `rect`.
ASFixedRect clampedRect(const ASFixedRect& rect, const ASFixedRect& bounds);
bool hasArea(const ASFixedRect& rect);
bool sameRect(const ASFixedRect& a, const ASFixedRect& b);

} // namespace host
