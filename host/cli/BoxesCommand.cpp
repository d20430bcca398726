#include "BoxesCommand.h"

#include "BoxTable.h"
#include "DocumentOpener.h"
#include "PageRange.h"
#include "Warnings.h"
#include "host/core/Translation.h"

#include <iostream>

namespace cli {

using host::translated;
using host::translatedPlural;

int runBoxes(const Options& options) {
    const std::vector<std::string>& args = options.arguments;
    DocumentOpener opener(options.password);
    if (args.size() < 2) {
        std::cerr << "kalvet-host: " << translated("boxes wants at least one PDF file") << "\n" << tryHelp();
        return kUsageError;
    }
    const SizeUnits units = sizeUnitsOfOption(options.units);
    const bool json = options.json;
    const bool several = args.size() > 2;
    int failed = 0;
    if (json)
        std::cout << "[";
    bool firstFile = true;
    for (size_t i = 1; i < args.size(); ++i) {
        std::unique_ptr<host::DocumentBackend> document = opener.open(args[i]);
        if (!document) {
            ++failed;
            continue;
        }
        if (i + 1 == args.size())
            document->endsWithProcess();
        std::vector<int> pages;
        std::string error;
        if (options.pages.empty()) {
            pages = everyPage(*document);
        } else if (!resolvePageRange(options.pages, document->pageCount(), pages, error)) {
            std::cerr << "kalvet-host: " << args[i] << ": " << error << "\n";
            ++failed;
            continue;
        }
        int unreadable = 0;
        if (json) {
            std::cout << (firstFile ? "\n" : ",\n");
            unreadable = printBoxJson(std::cout, args[i], *document, units, pages);
        } else {
            if (several)
                std::cout << (firstFile ? "" : "\n") << args[i] << ":\n";
            unreadable = printBoxTable(std::cout, *document, units, pages);
        }
        // A page that cannot be read fails the file, as it fails a crop of it; the others are listed.
        if (unreadable > 0) {
            std::cerr << "kalvet-host: "
                      << host::formatted(host::translatedPlural("{1}: {2} page cannot be read",
                                                                "{1}: {2} pages cannot be read", unreadable),
                                         {args[i], std::to_string(unreadable)})
                      << "\n";
            ++failed;
        }
        firstFile = false;
        if (!options.quiet)
            printWarnings(std::cerr, args[i],
                          documentWarnings(*document, {"MediaBox", "CropBox", "TrimBox", "BleedBox"}));
    }
    if (json)
        std::cout << "\n]\n";
    if (failed == 0)
        return kOk;
    return several && failed < static_cast<int>(args.size()) - 1 ? kSomeFilesFailed : kDocumentError;
}

} // namespace cli
