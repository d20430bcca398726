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
    DocumentOpener opener(options.password, options.passwords);
    const SizeUnits units = sizeUnitsOfOption(options.units);
    // The table, like the JSON, is the command's result: it goes to standard output, --quiet or not.
    const bool json = options.json;
    const bool several = args.size() > 2;
    int failed = 0;
    if (json)
        data() << "[";
    bool firstFile = true;
    // A file that fails is still one entry of the JSON, in its place, with why it failed.
    auto failedFile = [&](const std::string& path, const std::string& why) {
        ++failed;
        if (!json)
            return;
        data() << (firstFile ? "\n" : ",\n") << "{\"file\": " << jsonString(path)
               << ", \"error\": " << jsonString(why) << "}";
        firstFile = false;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        std::string openError;
        std::unique_ptr<host::DocumentBackend> document = opener.open(args[i], &openError);
        if (!document) {
            failedFile(args[i], openError);
            continue;
        }
        if (i + 1 == args.size())
            leaveLastDocument(options, *document);
        std::vector<int> pages;
        std::string error;
        if (options.pages.empty()) {
            pages = everyPage(*document);
        } else if (!resolvePageRange(options.pages, document->pageCount(), pages, error)) {
            tellError(args[i] + ": " + error);
            failedFile(args[i], error);
            continue;
        }
        int unreadable = 0;
        if (json) {
            data() << (firstFile ? "\n" : ",\n");
            unreadable = printBoxJson(data(), args[i], *document, units, pages);
        } else {
            if (several)
                data() << (firstFile ? "" : "\n") << args[i] << ":\n";
            unreadable = printBoxTable(data(), *document, units, pages);
        }
        // A page that cannot be read fails the file, as it fails a crop of it; the others are listed.
        if (unreadable > 0) {
            tellError(host::formatted(host::translatedPlural("{1}: {2} page cannot be read",
                                                             "{1}: {2} pages cannot be read", unreadable),
                                      {args[i], std::to_string(unreadable)}));
            ++failed;
        }
        firstFile = false;
        if (!quietRun())
            tellWarnings(args[i],
                         documentWarnings(*document, {"MediaBox", "CropBox", "TrimBox", "BleedBox"}));
    }
    if (json)
        data() << "\n]\n";
    if (failed == 0)
        return kOk;
    return several && failed < static_cast<int>(args.size()) - 1 ? kSomeFilesFailed : kDocumentError;
}

} // namespace cli
