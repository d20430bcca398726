#include "LargePdf.h"
#include "PdfText.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace kalvet_test {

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
    const std::string out = pdf.finish();
    // Written beside and renamed, so a run cut short never leaves half a file to be reused.
    std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    std::ofstream(temporary, std::ios::binary) << out;
    std::rename(temporary.c_str(), path.c_str());
    return path;
}

} // namespace kalvet_test
