/*
 * Gathers the warnings for a whole document: the store's notices first, then, page by page, each
 * non-empty line boxWarning gives for the named boxes. Unusable pages and boxes that throw are
 * skipped here and left for other code to report.
 */
#include "Warnings.h"

#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"

namespace cli {

using namespace host;

std::vector<std::string> documentWarnings(DocumentBackend& document,
                                          const std::vector<const char*>& boxNames) {
    std::vector<std::string> warnings = document.notices();
    const int pageCount = document.pageCount();
    for (int index = 0; index < pageCount; ++index) {
        if (!document.unusablePage(index).empty())
            continue; // reported where the page is used
        for (const char* box : boxNames) {
            try {
                // An empty string means the box needs no warning.
                std::string warning = boxWarning(document, index, box);
                if (!warning.empty())
                    warnings.push_back(warning);
            } catch (const std::exception&) {
                // Reported where the box is used.
            }
        }
    }
    return warnings;
}

} // namespace cli
