// Reads PDF files back with qpdf, an independent reader: its JSON form shows each object as stored.
// qpdf --check itself is qpdfCheck/qpdfAccepts.
#pragma once

#include "Commands.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kalvet_test {

// All objects of the file, keyed "obj:N G R" (qpdf --json=2), and the trailer under "trailer".
nlohmann::json qpdfObjects(const std::string& path);
// The object keys of the pages, in page order ("obj:3 0 R", ...).
std::vector<std::string> qpdfPageKeys(const std::string& path);
// qpdf --check: 0 is clean, 3 is "succeeded with warnings", 2 is an error.
CommandResult qpdfCheck(const std::string& path);
// qpdf --check: true when qpdf found the file sound (exit 0) or only warned (exit 3).
bool qpdfAccepts(const std::string& path, std::string* report = nullptr);

// The four numbers of a box entry as stored, resolving an indirect array or indirect elements; empty
// when the entry is missing or not four numbers.
std::vector<double> storedBox(const nlohmann::json& objects, const std::string& pageKey, const char* boxName);

// A box's four numbers with left < right and bottom < top.
std::vector<double> normalisedBox(const std::vector<double>& box);
// `box` with each edge moved inside `bounds` (both normalised).
std::vector<double> clamped(const std::vector<double>& box, const std::vector<double>& bounds);
bool hasArea(const std::vector<double>& box);
// Whether `a` and `b` are the same box: four numbers each, equal within the precision of 16.16 fixed point
// and of MuPDF's printing of reals (1e-4). What is not four numbers (a missing box) is the same as
// nothing, not even another missing box: a box that should be there and is not never passes.
bool sameBox(const std::vector<double>& a, const std::vector<double>& b);

// What a PDF reader shows of a page, from the objects as qpdf reads them: its MediaBox (its own or
// inherited; US Letter without one) and its CropBox within it (the MediaBox when there is none, or when
// it does not meet the MediaBox).
struct ReaderBoxes {
    std::vector<double> media, crop;
};
ReaderBoxes readerBoxes(const nlohmann::json& objects, const std::string& pageKey);

} // namespace kalvet_test
