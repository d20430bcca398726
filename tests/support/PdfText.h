// A PDF file written as text, object by object, for generated test and benchmark files: objects are
// numbered from 1 in the order they are added, and `finish` appends the cross-reference table and the
// trailer with object 1 as the catalog.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kalvet_test {

class PdfText {
  public:
    PdfText() : mText("%PDF-1.7\n") {}
    // Adds an object with `body` (a dictionary, or a dictionary and its stream) and returns its number.
    int object(const std::string& body);
    // The whole file: what was added, then the cross-reference table and the trailer.
    std::string finish();

  private:
    std::string mText;
    std::vector<std::size_t> mOffsets;
};

} // namespace kalvet_test
