/*
 * Runs the boxes command. readEachFile reads each file, and for each one this writes either a JSON
 * report into the shared list or a table on standard output, headed by the path when there are
 * several files. Unreadable pages give one error and make the callback return false, so the file
 * counts as failed. readExitStatus turns the number of failed files into the exit code.
 */
#include "BoxesCommand.h"

#include "ReadEachFile.h"
#include "Warnings.h"
#include "host/core/Translation.h"

#include <iostream>

namespace cli {

using host::translated;
using host::translatedPlural;

int runBoxes(const Options& options) {
    const SizeUnits units = sizeUnitsOfOption(options.units);
    // arguments[0] is the command word, so this counts only the files.
    const size_t files = options.arguments.size() - 1;
    const int failed = readEachFile(options, [&](const std::string& path, host::DocumentBackend& document,
                                                 const std::vector<int>& pages, bool first,
                                                 JsonReportList& reports) {
        int unreadable = 0;
        if (options.json) {
            reports.add(boxReport(path, document, units, pages, unreadable));
        } else {
            // Files after the first are separated by a blank line.
            if (files > 1)
                data() << (first ? "" : "\n") << path << ":\n";
            unreadable = printBoxTable(data(), document, units, pages, options.allPages);
        }
        // A page that cannot be read fails the file, as it fails a crop of it; the others are listed.
        if (unreadable > 0)
            tellError(host::formatted(host::translatedPlural("{1}: {2} page cannot be read",
                                                             "{1}: {2} pages cannot be read", unreadable),
                                      {path, std::to_string(unreadable)}));
        if (!quietRun())
            tellWarnings(path, documentWarnings(document, {"MediaBox", "CropBox", "TrimBox", "BleedBox"}));
        return unreadable == 0;
    });
    return readExitStatus(failed, files);
}

} // namespace cli
