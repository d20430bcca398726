// Helpers of the MuPDF backend tests: fixture paths, scratch folders, and reading files back with
// independent tools (qpdf, pdfinfo).
#pragma once

#include "host/pdf/PdfDocument.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kalvet_test {

// The checked-in fixture `name` (tests/fixtures).
std::string fixture(const std::string& name);

// Opens a PDF through the backend under test; the returned pointer is the concrete PdfDocument.
std::unique_ptr<host::PdfDocument> open(const std::string& path);

// A fresh folder removed with its contents when the object goes.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }
    // The names in the folder, sorted.
    std::vector<std::string> entries() const;

  private:
    std::string mPath;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

struct CommandResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};
// Runs `arguments` (the program first) without a shell and collects its output.
CommandResult run(const std::vector<std::string>& arguments);

// qpdf --check: 0 is clean, 3 is "succeeded with warnings", 2 is an error.
CommandResult qpdfCheck(const std::string& path);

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
