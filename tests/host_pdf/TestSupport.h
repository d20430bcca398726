// Helpers of the MuPDF backend tests: fixture paths, temporary folders, and reading files back with
// independent tools (qpdf, pdfinfo).
#pragma once

#include "host/pdf/PdfDocument.h"
#include "tests/support/Commands.h"
#include "tests/support/QpdfReader.h"
#include "tests/support/TestFiles.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kalvet_test {

// Opens a PDF through the backend under test; the returned pointer is the concrete PdfDocument.
std::unique_ptr<host::PdfDocument> open(const std::string& path);

// The page dictionary of page `index` (from 0) as qpdf prints it (--show-object), e.g.
// "<< /CropBox [ 0 0 10 10 ] /Type /Page >>".
std::string qpdfPageDictionary(const std::string& path, int index);

// The tokens of the array entry `key` in a dictionary printed by qpdf, e.g. {"0", "0", "8.5", "10"}
// for "/CropBox [ 0 0 8.5 10 ]"; nothing when the key is absent or its value is not a direct array.
std::optional<std::vector<std::string>> arrayEntry(const std::string& dictionary, const std::string& key);

// Points as 16.16 fixed point, rounded to the nearest step.
int toFixed(double value);
// A rectangle in points, in the order a box array stores it.
struct Rect {
    double left, bottom, right, top;
};
// The same rectangle as the host's fixed-point rectangle.
ASFixedRect fixedRect(const Rect& rect);

} // namespace kalvet_test
