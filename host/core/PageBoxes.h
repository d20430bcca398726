// How the host answers PDPageGetBox, from the entries the document store finds:
//   MediaBox: the page's own or inherited entry; without one, US Letter (0 0 612 792).
//   CropBox:  the page's own or inherited entry; without one, the MediaBox.
//   TrimBox, BleedBox, ArtBox: the page's own entry only (PDF does not inherit them); without one,
//             the CropBox.
// An entry that is not an array of four numbers counts as missing. The result is normalised from any
// two opposite corners (left < right, bottom < top) and converted to 16.16 fixed point, rounding to
// the nearest value and saturating at the fixed-point range. Nothing is clipped to the MediaBox.
#pragma once

#include "../../sdk/ASTypes.h"
#include "DocumentBackend.h"

namespace host {

struct ResolvedBox {
    ASFixedRect rect{};
    // True when the rectangle came from the box's own entry (or, for MediaBox and CropBox, an inherited
    // one); false when a default applied.
    bool fromEntry = false;
};

// Raises HostException(badParameter) for a name other than the five boxes.
ResolvedBox resolvePageBox(DocumentBackend& document, int pageIndex, const char* boxName);

ASFixed fixedFromDouble(double value);
double doubleFromFixed(ASFixed value);
ASFixedRect normalisedRect(double x0, double y0, double x1, double y1);

} // namespace host
