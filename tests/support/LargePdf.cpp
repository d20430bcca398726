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
    std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    std::ofstream(temporary, std::ios::binary) << text;
    std::rename(temporary.c_str(), path.c_str());
}

} // namespace

std::string writeDeepPdf(const std::string& folder, int depth) {
    std::string path = folder + "/kalvet-deep-" + std::to_string(depth) + ".pdf";
    if (access(path.c_str(), R_OK) == 0)
        return path;
    PdfText pdf;
    pdf.object("<< /Type /Catalog /Pages 2 0 R >>");
    // Nodes 2 .. depth + 1, the page depth + 2.
    for (int level = 0; level < depth; ++level) {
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
