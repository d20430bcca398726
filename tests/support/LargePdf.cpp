/*
 * Builds PDF text with PdfText, whose references here assume objects are numbered 1, 2, ... in the
 * order object() is called: the catalog is 1 and the page tree root is 2. The files written to
 * disk are found again by name and reused, while new ones are written under a temporary name and
 * renamed into place.
 */
#include "LargePdf.h"
#include "PdfText.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace kalvet_test {

namespace {
void writeOnce(const std::string& path, const std::string& text);
} // namespace

std::string writeLargePdf(const std::string& folder, int pages) {
    std::string path = folder + "/kalvet-large-" + std::to_string(pages) + ".pdf";
    // Reuse goes by the name alone: a readable file with the same page count is returned without
    // being rebuilt.
    if (access(path.c_str(), R_OK) == 0)
        return path;
    PdfText pdf;
    pdf.object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(i + 3) + " 0 R ";
    pdf.object("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    for (int i = 0; i < pages; ++i)
        pdf.object(std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]") +
                   (i % 2 == 0 ? " /TrimBox [18 18 594 774]" : "") + " >>");
    writeOnce(path, pdf.finish());
    return path;
}

namespace {

// Writes `text` to `path` beside and renames it, so a run cut short never leaves half a file to be
// reused.
void writeOnce(const std::string& path, const std::string& text) {
    // The process id keeps parallel test processes off one temporary file, and the rename puts
    // only a finished file under the final name.
    std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    std::ofstream(temporary, std::ios::binary) << text;
    std::rename(temporary.c_str(), path.c_str());
}

} // namespace

std::string boxedPdf(int pages, unsigned seed) {
    PdfText pdf;
    pdf.object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    pdf.object("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    // The state comes from the seed alone, so one seed always gives the same sizes. between()
    // steps the state and takes its bits above 15, modulo the width of the range, giving low..high
    // inclusive.
    unsigned state = seed * 2654435761u + 1;
    auto between = [&state](int low, int high) {
        state = state * 1103515245u + 12345u;
        return low + static_cast<int>((state >> 16) % static_cast<unsigned>(high - low + 1));
    };
    for (int i = 0; i < pages; ++i) {
        // trim is the TrimBox's distance from the media edge and is at least 9 more than bleed;
        // bleed 10, trim 25, width 600 and height 850 give MediaBox [0 0 650 900], BleedBox [15 15
        // 635 885] and TrimBox [25 25 625 875].
        const int bleed = between(9, 20), trim = bleed + between(9, 20);
        const int width = 595 + between(0, 17), height = 842 + between(0, 17);
        auto box = [](int left, int bottom, int right, int top) {
            return "[" + std::to_string(left) + " " + std::to_string(bottom) + " " + std::to_string(right) +
                   " " + std::to_string(top) + "]";
        };
        pdf.object("<< /Type /Page /Parent 2 0 R /MediaBox " +
                   box(0, 0, width + 2 * trim, height + 2 * trim) + " /BleedBox " +
                   box(trim - bleed, trim - bleed, width + trim + bleed, height + trim + bleed) +
                   " /TrimBox " + box(trim, trim, width + trim, height + trim) +
                   " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"
                   " /Contents " +
                   std::to_string(4 + 2 * i) + " 0 R >>");
        // The text starts 72 units inside the trim corner, which puts it within the TrimBox;
        // /Length counts only the text between the stream's line breaks.
        const std::string text = "BT /F1 12 Tf " + std::to_string(trim + 72) + " " +
                                 std::to_string(trim + 72) + " Td (Page " + std::to_string(i + 1) +
                                 " of file " + std::to_string(seed) + ") Tj ET";
        pdf.object("<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream");
    }
    return pdf.finish();
}

std::string writeDeepPdf(const std::string& folder, int depth) {
    std::string path = folder + "/kalvet-deep-" + std::to_string(depth) + ".pdf";
    if (access(path.c_str(), R_OK) == 0)
        return path;
    PdfText pdf;
    pdf.object("<< /Type /Catalog /Pages 2 0 R >>");
    // Nodes 2 .. depth + 1, the page depth + 2.
    for (int level = 0; level < depth; ++level) {
        // Level 0 is the root, which has no /Parent and carries /Rotate. Each node's only kid is
        // the next object, so the last node's kid is the page; depth 3 gives nodes 2, 3 and 4, and
        // page 5 with /Parent 4.
        const int number = level + 2;
        pdf.object(
            "<< /Type /Pages" +
            (level == 0 ? std::string(" /Rotate 90") : " /Parent " + std::to_string(number - 1) + " 0 R") +
            " /Kids [" + std::to_string(number + 1) + " 0 R] /Count 1 >>");
    }
    pdf.object("<< /Type /Page /Parent " + std::to_string(depth + 1) +
               " 0 R /MediaBox [0 0 612 792] /TrimBox [36 36 576 756] >>");
    writeOnce(path, pdf.finish());
    return path;
}

} // namespace kalvet_test
