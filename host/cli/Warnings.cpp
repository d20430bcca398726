#include "Warnings.h"

#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"

namespace cli {

using namespace host;

void printWarnings(std::ostream& out, const std::string& file, const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings)
        out << "kalvet-host: " << formatted(translated("warning: {1}: {2}"), {file, warning}) << "\n";
}

std::vector<std::string> documentWarnings(DocumentBackend& document,
                                          const std::vector<const char*>& boxNames) {
    std::vector<std::string> warnings = document.notices();
    const int pageCount = document.pageCount();
    for (int index = 0; index < pageCount; ++index)
        for (const char* box : boxNames) {
            try {
                std::string warning = boxWarning(document, index, box);
                if (!warning.empty())
                    warnings.push_back(warning);
            } catch (const std::exception&) {
                // Reported where the box is used.
            }
        }
    return warnings;
}

} // namespace cli
