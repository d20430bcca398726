// What the commands that write a file for each input (crop, set, undo) share: the report of one file as
// far as every one of them keeps it, and (set, undo) the run over the inputs.
#pragma once

#include "Channel.h"
#include "JsonDocuments.h"
#include "Options.h"
#include "Output.h"

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// What a command did with one input file.
struct FileReport {
    std::string input;
    std::vector<std::string> warnings;
    std::string error; // why the file failed, or ""
    std::string saved; // where the result went ("-": standard output), or ""
    int exitCode = kOk;

    // The file failed with `code`: `message` is told on standard error and kept.
    void fail(int code, const std::string& message);
    // `found` is told on standard error, naming the input, and kept.
    void warn(const std::vector<std::string>& found);
    // The file to write for the output the user asked for (`requested`: -o or its file in -o's folder,
    // "" for --in-place), checked before any work; nothing to plan for a dry run. False, the file
    // failed, when it is refused or cannot be written.
    bool planTarget(const Options& options, const std::string& requested, std::string& target);
};

// How the run over the inputs went.
struct BatchOutcome {
    long failed = 0;
    int firstExitCode = kOk; // the exit status when there is one file
    // kOk when no file failed; of several files kSomeFilesFailed; of one, its own status.
    int exitStatus(size_t inputs) const {
        return failed == 0 ? kOk : inputs > 1 ? kSomeFilesFailed : firstExitCode;
    }
};

// Runs `one(report, requested, last)` for each input in turn, the output it asks for found through
// `outputs` (a name two inputs share is refused before `one` runs), keeps the line an interruption
// says up to date, and with --json writes each report (as `reportJson(report)` gives it) as one entry of
// one array, in the order given.
template <typename Report, typename One, typename ReportJson>
BatchOutcome forEachFile(const Options& options, const std::vector<std::string>& inputs, OutputBatch& outputs,
                         One&& one, ReportJson&& reportJson) {
    BatchOutcome outcome;
    JsonReportList reports(data(), options.json);
    for (size_t i = 0; i < inputs.size(); ++i) {
        sayHowFarOnInterruption(inputs, i);
        Report report;
        report.input = inputs[i];
        std::string requested;
        if (!outputs.requestFor(inputs[i], requested, report.error)) {
            report.exitCode = kRefused;
            tellError(report.error);
        } else {
            one(report, requested, i + 1 == inputs.size());
        }
        if (report.exitCode != kOk)
            ++outcome.failed;
        if (i == 0)
            outcome.firstExitCode = report.exitCode;
        if (options.json)
            reports.add(reportJson(report));
    }
    reports.close();
    return outcome;
}

} // namespace cli
