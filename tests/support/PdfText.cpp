/*
 * Builds a PDF file as one string. `object` records each object's byte offset before appending its
 * text, and `finish` writes one cross-reference entry per recorded offset, so nothing may be added
 * to the text between the offset being taken and the object being written.
 */
#include "PdfText.h"

#include <cstdio>

namespace kalvet_test {

int PdfText::object(const std::string& body) {
    // The offset is taken before the text goes in, so it points at the object's "N 0 obj" line.
    mOffsets.push_back(mText.size());
    const int number = static_cast<int>(mOffsets.size());
    mText += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    return number;
}

std::string PdfText::finish() {
    const std::size_t xref = mText.size();
    mText += "xref\n0 " + std::to_string(mOffsets.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (std::size_t offset : mOffsets) {
        // %010zu pads the offset to ten digits, which keeps every entry exactly 20 bytes long.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        mText += line;
    }
    mText += "trailer\n<< /Root 1 0 R /Size " + std::to_string(mOffsets.size() + 1) + " >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    return mText;
}

} // namespace kalvet_test
