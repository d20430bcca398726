/*
 * Runs the set command for each input file: choose the pages, apply the box settings page by page,
 * check whether the changed document may be saved, print the report, then save either an unchanged
 * copy or the changed document. runSet splits the arguments into box settings and inputs, checks
 * the outputs, and runs setOne for each file through forEachFile, adding up the changed pages for
 * the final status. Every failure is recorded in that file's SetReport with an exit code, and
 * setOne returns early once a step has failed.
 */
#include "SetCommand.h"

#include "Channel.h"
#include "DocumentOpener.h"
#include "Output.h"
#include "SavePolicy.h"
#include "SetFile.h"

#include "host/core/HostException.h"
#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"
#include "host/parse/BoxSetting.h"
#include "host/parse/PageRange.h"
#include "host/pdf/PdfDocument.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace cli {

using host::formatted;
using host::PageBox;
using host::PageBoxEntries;
using host::RuleBox;
using host::translated;
using setting::kBoxes;
using setting::SetReport;

namespace {

// The pages --pages chooses of `document`, each once and in order, or every page; false, the file
// failed in `report`, when the range does not fit the document.
bool choosePages(const Options& options, host::DocumentBackend& document, SetReport& report,
                 std::vector<int>& pages) {
    // With no --pages, every page is chosen.
    if (options.pages.empty()) {
        pages = everyPage(document);
    } else if (std::string error; !resolvePageRange(options.pages, document.pageCount(), pages, error)) {
        // The range error is prefixed with the input path so each file's message names its file.
        report.fail(kUsageError, report.input + ": " + error);
        return false;
    }
    // Sorting and removing duplicates means overlapping or out-of-order ranges still touch each
    // page once, in ascending order.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return true;
}

// Sets the boxes of `pages` of `document` as `settings` say, keeping what changed in `report`; false, the
// file failed in `report`, when a page cannot be set as asked or the document refuses the change.
bool setPages(const Options& options, const std::vector<BoxSetting>& settings,
              host::DocumentBackend& document, const std::vector<int>& pages, const SaveRequest& saveRequest,
              SetReport& report) {
    const std::string& input = report.input;
    // The units only shape how boxes appear in the report; the boxes themselves are set as the
    // settings give them.
    const SizeUnits units = sizeUnitsOfOption(options.units);
    try {
        for (int index : pages) {
            const PageBoxEntries page = host::pageBoxEntries(document, index);
            // A MediaBox without area is taken as US Letter, as readers take it; the run says so.
            const RuleBox& media = page[PageBox::media];
            // Only a MediaBox that is present with zero or negative width or height warns; a
            // missing MediaBox does not.
            if (media.state == RuleBox::State::present &&
                (media.rect.width() <= 0 || media.rect.height() <= 0))
                report.warn({host::boxWarning(document, index, "MediaBox")});
            PageBoxEntries result;
            // One flag per box, which setPage sets when that box had to grow to hold a new one.
            bool grew[kBoxes] = {false, false, false, false, false};
            bool trimKept = false;
            std::string error;
            // The exit code depends on the error text: a message that mentions --force is a
            // nesting refusal (kRefused), and any other message is kDocumentError.
            if (!setting::setPage(page, settings, options.force, index, result, grew, trimKept, error)) {
                report.fail(error.find("--force") != std::string::npos ? kRefused : kDocumentError,
                            formatted(translated("{1}: not changed: {2}"), {input, error}));
                return false;
            }
            // The page is always written; boxesChanged then decides whether it counts as a change.
            setting::writePage(document, index, page, result);
            // A page whose boxes came out the same is neither counted nor reported.
            if (!document.boxesChanged(index))
                continue;
            ++report.changed;
            setting::addPage(report, index, page, result, grew, trimKept, units);
        }
        return true;
    } catch (const host::HostException& failure) {
        // A permission error is reported through croppingRefusal in its box-setting wording, so
        // the message points to the owner password.
        if (failure.code() == host::HostError::permissionDenied)
            report.fail(kRefused,
                        formatted(translated("{1}: not changed: {2}"),
                                  {input, croppingRefusal(document.security(), saveRequest, true)}));
        else
            report.fail(kDocumentError,
                        formatted(translated("{1}: not changed: {2}"), {input, failure.what()}));
    } catch (const std::exception& failure) {
        report.fail(kDocumentError, formatted(translated("{1}: not changed: {2}"), {input, failure.what()}));
    }
    return false;
}

// Why the changed `document` may not be saved (its permissions, signatures or certification), or "" when
// it may.
std::string saveRefusal(host::DocumentBackend& document, const SaveRequest& saveRequest) {
    // A permission or certification refusal takes precedence; decideSave's reason is used only
    // when there is none.
    std::string refusal = croppingRefusal(document.security(), saveRequest, true);
    const SaveDecision planned = decideSave(document.security(), saveRequest);
    if (refusal.empty() && planned.refused)
        refusal = planned.reason;
    return refusal;
}

// Nothing changed: there is nothing to save, and no new revision is appended; -o gets an unchanged copy
// of the input.
void saveUnchanged(DocumentOpener& opener, const std::string& target, SetReport& report) {
    const std::string& input = report.input;
    std::ostream& out = results();
    // When writing in place to a named file there is nothing to write; standard output still gets
    // a copy.
    if (target == input && target != "-") {
        out << "  " << formatted(translated("nothing changed; {1} left as it was"), {target}) << "\n";
        return;
    }
    try {
        // The input's raw bytes are copied, so the output is byte-identical and no revision is
        // appended.
        writeOutput(opener.bytesOf(input), target);
    } catch (const std::exception& failure) {
        return report.fail(kSaveError,
                           formatted(translated("cannot save {1}: {2}"), {target, failure.what()}));
    }
    report.saved = target;
    // "copy" is one of the values the JSON report gives for "saving".
    report.saving = "copy";
    out << "  "
        << formatted(translated("nothing changed; {1} is an unchanged copy"),
                     {target == "-" ? translated("standard output") : target})
        << "\n";
}

// Saves the changed `document` to `target`, as an incremental update unless a full rewrite is asked for
// or is all that is left.
void saveChanged(host::DocumentBackend& document, const SaveRequest& saveRequest, const std::string& target,
                 SetReport& report) {
    // decideSave is asked again, after saveRefusal already passed, to get the mode and the
    // notices.
    const SaveDecision saving = decideSave(document.security(), saveRequest);
    if (saving.refused)
        return report.fail(kRefused,
                           formatted(translated("{1}: not saved: {2}"), {report.input, saving.reason}));
    try {
        if (target == "-") {
            // Only a PdfDocument can give its saved bytes, which writing to standard output needs.
            auto* pdf = dynamic_cast<host::PdfDocument*>(&document);
            if (pdf == nullptr)
                throw std::runtime_error(translated("this document cannot be written to standard output"));
            writeOutput(pdf->saveToBytes(saving.mode), target);
        } else {
            document.save(target, saving.mode);
        }
    } catch (const host::HostException& failure) {
        // A wouldChange error is a refusal and keeps the library's message as it is.
        if (failure.code() == host::HostError::wouldChange)
            return report.fail(kRefused, failure.what());
        return report.fail(kSaveError,
                           formatted(translated("cannot save {1}: {2}"), {target, failure.what()}));
    } catch (const std::exception& failure) {
        return report.fail(kSaveError,
                           formatted(translated("cannot save {1}: {2}"), {target, failure.what()}));
    }
    report.saved = target;
    report.saving = saving.mode == host::SaveMode::full ? "full" : "incremental";
    results() << "  "
              << formatted(saving.mode == host::SaveMode::full ? translated("saved {1} (full rewrite)")
                                                               : translated("saved {1} (incremental update)"),
                           {target == "-" ? translated("standard output") : target})
              << "\n";
    // Notices are added as warnings only after the save succeeded.
    report.warn(saving.notices);
    if (auto* pdf = dynamic_cast<host::PdfDocument*>(&document))
        report.warn(pdf->repairsOnSaving());
}

// One file: open, set, tell, save. The result is in `report`, its exit code included.
void setOne(const Options& options, const std::vector<BoxSetting>& settings, DocumentOpener& opener,
            const std::string& requested, bool lastFile, SetReport& report) {
    const std::string& input = report.input;
    std::string target;
    // planTarget records its own failure in the report.
    if (!report.planTarget(options, requested, target))
        return;
    std::string openError;
    std::unique_ptr<host::DocumentBackend> document = opener.open(input, &openError);
    if (!document) {
        report.exitCode = kDocumentError;
        report.error = openError;
        return;
    }
    // The last file's document is left before any box changes.
    if (lastFile)
        leaveLastDocument(options, *document);
    report.warn(document->notices());
    std::vector<int> pages;
    if (!choosePages(options, *document, report, pages))
        return;
    // One request serves both the permission messages in setPages and the save.
    const SaveRequest saveRequest{options.full, options.breakSignatures};
    // These fields are set only once the document has opened and its pages have resolved.
    report.ran = true;
    report.pages = static_cast<long>(pages.size());
    if (!setPages(options, settings, *document, pages, saveRequest, report))
        return;
    // The save check runs only when something changed, so an unchanged locked file still passes
    // and gets a copy.
    if (report.changed > 0) {
        const std::string refusal = saveRefusal(*document, saveRequest);
        if (!refusal.empty())
            return report.fail(kRefused, formatted(translated("{1}: not changed: {2}"), {input, refusal}));
    }
    // The report is printed before saving, so a dry run prints the same report and then stops.
    setting::printReport(results(), report, options.dryRun);
    if (options.dryRun)
        return;
    if (report.changed == 0)
        saveUnchanged(opener, target, report);
    else
        saveChanged(*document, saveRequest, target, report);
}

} // namespace

int runSet(const Options& options) {
    const std::vector<std::string>& args = options.arguments;
    const std::vector<BoxSetting>& settings = options.boxSettings;
    // arguments[0] is the command, the next settings.size() words are the box settings, and the
    // rest are inputs; with two settings, inputs start at arguments[3].
    const std::vector<std::string> inputs(args.begin() + 1 + static_cast<long>(settings.size()), args.end());
    OutputBatch outputs(options.output, inputs.size());
    if (std::string error; !outputs.usable(error)) {
        tellError(error);
        return kSaveError;
    }
    // One opener serves every file, so its passwords and any read of standard input are shared
    // across the batch.
    DocumentOpener opener(options.password, options.passwords);
    long changed = 0;
    const BatchOutcome outcome = forEachFile<SetReport>(
        options, inputs, outputs,
        [&](SetReport& report, const std::string& requested, bool last) {
            setOne(options, settings, opener, requested, last, report);
            // Changed pages are added up across all files for the final status.
            changed += report.changed;
        },
        [&](const SetReport& report) { return setting::reportJson(report, options.dryRun); });
    // Any failed file decides the status, ahead of whether anything changed.
    if (outcome.failed > 0)
        return outcome.exitStatus(inputs.size());
    // Without failures, kNothingToChange is returned when no page of any file changed.
    return changed > 0 ? kOk : kNothingToChange;
}

} // namespace cli
