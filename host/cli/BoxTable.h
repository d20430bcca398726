// The page box report of kalvet-host: for each page, its /Rotate and each of MediaBox, CropBox,
// TrimBox, BleedBox and ArtBox as stored (own, inherited or missing) and as the host reports it to a
// plug-in, with the reported box's width and height in the units asked for.
#pragma once

#include "JsonDocuments.h"
#include "host/core/DocumentBackend.h"

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Units for the sizes: points and how many of them make one unit.
struct SizeUnits {
    const char* name = "pt";
    double points = 1;
    int decimals = 2;  // as people read sizes in it: two decimals, three for inches
    int pageUnits = 0; // the host's page-units preference for it: 0 pt, 1 in, 2 mm, 3 cm
};
// `points` in `units`, rounded to the units' decimals without trailing zeros, with the decimal sign of
// the user's language ("209.9 mm", German "209,9 mm"): for people. JSON keeps the full numbers.
std::string sizeText(double points, const SizeUnits& units);
// `value` rounded to `decimals` places the same way in every language and locale (the nearest, as
// std::to_chars rounds the binary value), without trailing zeros, with the decimal sign of the user's
// language.
std::string decimalText(double value, int decimals);
// The units named "pt", "mm", "cm" or "in"; false for another name.
bool sizeUnitsNamed(const std::string& name, SizeUnits& units);
// The units of --units (`name`), points when it was not given; its value was checked when it was read.
SizeUnits sizeUnitsOfOption(const std::string& name);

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

// The characters of the UTF-8 `text`, as a terminal gives them a column each: the bytes that start one.
size_t characterCount(const std::string& text);
// `text` filled with spaces to `width` characters.
std::string padded(std::string text, size_t width);

// A box's number as tables and JSON show it: six significant digits, "612", "8.50394".
std::string numberText(double value);
// Four such numbers as tables show a box, "[0 0 612 792]".
std::string numbersText(double x0, double y0, double x1, double y1);

} // namespace cli
