#include "CheckCommand.h"

#include "CheckFile.h"
#include "ReadEachFile.h"

#include "host/core/Translation.h"

namespace cli {

using host::formatted;
using host::translated;
using host::translatedPlural;

int runCheck(const Options& options) {
    const SizeUnits units = sizeUnitsOfOption(options.units);
    int passed = 0, broke = 0, empty = 0;
    const int failed =
        readEachFile(options, [&](const std::string& path, host::DocumentBackend& document,
                                  const std::vector<int>& pages, bool, JsonReportList& reports) {
            const checking::FileCheck result = checking::checkDocument(document, pages, options.check);
            if (options.json)
                reports.add(checking::reportJson(path, result, options, units));
            else
                checking::printReport(data(), path, result, options, units);
            if (!quietRun())
                tellWarnings(path, document.notices());
            // Nothing checked is no pass: a file without a page fails as one that cannot be read.
            if (result.pages.empty()) {
                ++empty;
                tellError(formatted(translated("{1}: not checked: the file has no page to check"), {path}));
                return false;
            }
            // A page that cannot be read fails the file, as it fails boxes and crop; the others are checked.
            if (!result.unreadable.empty()) {
                const long count = static_cast<long>(result.unreadable.size());
                tellError(formatted(
                    translatedPlural("{1}: {2} page cannot be read", "{1}: {2} pages cannot be read", count),
                    {path, std::to_string(count)}));
                return false;
            }
            ++(checking::fails(result, options.check.strict) ? broke : passed);
            return true;
        });
    const size_t files = options.arguments.size() - 1;
    if (files > 1 && !options.json) {
        // "total: 29 files, 25 pass, 3 fail, 1 could not be read"; a file that could not be opened counts as
        // one that could not be read.
        const int notRead = failed - empty;
        data() << formatted(
                      translatedPlural("total: {1} file, ", "total: {1} files, ", static_cast<long>(files)),
                      {std::to_string(files)})
               << formatted(translated("{1} pass"), {std::to_string(passed)}) << ", "
               << formatted(translated("{1} fail"), {std::to_string(broke)});
        if (notRead > 0)
            data() << ", " << formatted(translated("{1} could not be read"), {std::to_string(notRead)});
        if (empty > 0)
            data() << ", " << formatted(translated("{1} without a page"), {std::to_string(empty)});
        data() << "\n";
    }
    // A file that could not be read, or has no page, wins over one that breaks a rule: 2, or 6 among
    // several files of which some were checked; 9 only when every file was checked.
    if (failed > 0)
        return readExitStatus(failed, files);
    return broke > 0 ? kCheckFailed : kOk;
}

} // namespace cli
