// The run of a command that reads each file given and writes what it finds to standard output (boxes,
// check): the report, like the JSON, is the command's result, so it goes there with --quiet too.
#pragma once

#include "BoxTable.h"
#include "Channel.h"
#include "DocumentOpener.h"
#include "JsonDocuments.h"
#include "Options.h"

#include "host/parse/PageRange.h"

#include <memory>
#include <string>
#include <vector>

namespace cli {

// Opens each file of `options.arguments` (after the command word) in turn and chooses its pages by
// --pages, then calls `each(path, document, pages, first, reports)`, which writes the file's finding
// (with --json its entry of `reports`; `first` says whether one came before it) and returns false when
// the file failed. With --json the entries make one array in the order given, and a file that cannot be
// opened, or lacks the pages asked for, is an entry of its own with its error. Returns how many files
// failed.
template <typename Each> int readEachFile(const Options& options, Each&& each) {
    const std::vector<std::string>& args = options.arguments;
    DocumentOpener opener(options.password, options.passwords);
    int failed = 0;
    bool first = true;
    JsonReportList reports(data(), options.json);
    reports.open();
    auto failedFile = [&](const std::string& path, const std::string& why) {
        ++failed;
        if (!options.json)
            return;
        reports.add({{"file", path}, {"error", why}});
        first = false;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        std::string error;
        std::unique_ptr<host::DocumentBackend> document = opener.open(args[i], &error);
        if (!document) {
            failedFile(args[i], error);
            continue;
        }
        if (i + 1 == args.size())
            leaveLastDocument(options, *document);
        std::vector<int> pages;
        if (options.pages.empty()) {
            pages = everyPage(*document);
        } else if (!resolvePageRange(options.pages, document->pageCount(), pages, error)) {
            tellError(args[i] + ": " + error);
            failedFile(args[i], error);
            continue;
        }
        if (!each(args[i], *document, pages, first, reports))
            ++failed;
        first = false;
    }
    reports.close();
    return failed;
}

// The exit status of a run over `files` files of which `failed` failed: kDocumentError, or with several
// files of which some went well kSomeFilesFailed; kOk when none failed.
inline int readExitStatus(int failed, size_t files) {
    if (failed == 0)
        return kOk;
    return files > 1 && failed < static_cast<int>(files) ? kSomeFilesFailed : kDocumentError;
}

} // namespace cli
