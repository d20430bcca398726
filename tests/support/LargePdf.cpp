#include "LargePdf.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace kalvet_test {

std::string writeLargePdf(const std::string& folder, int pages) {
    std::string path = folder + "/kalvet-large-" + std::to_string(pages) + ".pdf";
    if (access(path.c_str(), R_OK) == 0)
        return path;
    std::string out = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(i + 3) + " 0 R ";
    object("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    for (int i = 0; i < pages; ++i)
        object(std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]") +
               (i % 2 == 0 ? " /TrimBox [18 18 594 774]" : "") + " >>");
    size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Root 1 0 R /Size " + std::to_string(offsets.size() + 1) + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    // Written beside and renamed, so a run cut short never leaves half a file to be reused.
    std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    std::ofstream(temporary, std::ios::binary) << out;
    std::rename(temporary.c_str(), path.c_str());
    return path;
}

} // namespace kalvet_test
