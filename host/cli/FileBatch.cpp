/*
 * Records how one input file ended: failures and warnings are told on standard error and kept in
 * the report, and planTarget checks the output path before any work.
 */
#include "FileBatch.h"

#include "host/core/Translation.h"

namespace cli {

using host::formatted;
using host::translated;

void FileReport::fail(int code, const std::string& message) {
    tellError(message);
    error = message;
    exitCode = code;
}

void FileReport::warn(const std::vector<std::string>& found) {
    tellWarnings(input, found);
    warnings.insert(warnings.end(), found.begin(), found.end());
}

bool FileReport::planTarget(const Options& options, const std::string& requested, std::string& target) {
    if (options.dryRun)
        return true;
    std::string refusal;
    const OutputPlan plan = planOutput(input, requested, options.inPlace, target, refusal);
    if (plan == OutputPlan::ok)
        return true;
    // A target that cannot be written fails as a save error; any other refusal from planOutput
    // fails as kRefused.
    fail(plan == OutputPlan::cannotWrite ? kSaveError : kRefused,
         formatted(translated("{1}: not written: {2}"), {input, refusal}));
    return false;
}

} // namespace cli
