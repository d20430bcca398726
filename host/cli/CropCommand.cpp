#include "CropCommand.h"

#include "BoxTable.h"
#include "FileBatch.h"
#include "Output.h"
#include "PageRange.h"
#include "Progress.h"
#include "SavePolicy.h"
#include "Warnings.h"

#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"
#include "host/pdf/PdfDocument.h"
#include "host/pdf/ReplacingFile.h"
#include "plugin/CommandList.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <deque>
#include <memory>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <set>
#include <sstream>

namespace cli {

using host::formatted;
using host::translated;
using host::translatedPlural;

namespace {

struct CropKind {
    const char* boxName;  // "TrimBox"
    const char* itemName; // the submenu item
    int popUpEntry;       // the entry of the tool button's pop-up
    const char* title;    // as the English menu shows it
};

// A crop command of the plug-in's command list.
constexpr CropKind cropKind(int command) {
    const KalvetCommand& listed = kKalvetCommands[command];
    return {listed.boxName, listed.itemName, listed.popUpEntry, listed.englishTitle};
}

constexpr CropKind kTrim = cropKind(kCropToTrimBoxCommand);
constexpr CropKind kBleed = cropKind(kCropToBleedBoxCommand);
static_assert(kTrim.boxName != nullptr && kBleed.boxName != nullptr, "the crop kinds are crop commands");

// What the crop did to a document, page by page.
struct Tally {
    long pages = 0;
    long cropped = 0;
    long already = 0;   // the crop and media box were the box already
    long missing = 0;   // no box of the kind at all
    long inherited = 0; // the box only on a node above the page
    long noArea = 0;    // an own box without area, which is no page size
    long other = 0;     // a page that could not be read back
    // Pages (from 0) whose box reaches outside the MediaBox and was taken as its intersection with it.
    std::vector<int> clipped;
    // Each cropped page (from 0) with its size as shown (its CropBox) before and after.
    struct Resize {
        int page;
        ASFixedRect before, after;
    };
    std::vector<Resize> resized;
    // Cropped pages (from 0) without a TrimBox of their own, whose finished size as a reader takes it
    // (the CropBox) the crop moved to another box.
    std::vector<int> trimMoved;
};

// Looks at every page after the command: a page the plug-in set a box on is cropped when what a reader
// sees of it (its CropBox and MediaBox as the host reports them) changed, and at its box already when it
// did not; a page it left alone is counted by what its entry of the box is.
Tally tallyPages(host::HostDocument& document, const char* boxName) {
    Tally tally;
    host::DocumentBackend& backend = *document.backend;
    tally.pages = backend.pageCount();
    for (long index = 0; index < tally.pages; ++index) {
        const int page = static_cast<int>(index);
        const auto before = document.shownBeforeChange.find(page);
        try {
            if (before != document.shownBeforeChange.end()) {
                const host::ShownPage now = host::shownPage(backend, page);
                const ASFixedRect crop = now.crop.rect;
                const bool changed = !host::sameRect(crop, before->second.crop) ||
                                     !host::sameRect(now.media.rect, before->second.media);
                ++(changed ? tally.cropped : tally.already);
                if (changed)
                    tally.resized.push_back(Tally::Resize{page, before->second.crop, crop});
                if (changed && std::strcmp(boxName, "TrimBox") != 0 &&
                    backend.findBox(page, "TrimBox").source != host::BoxEntry::Source::own)
                    tally.trimMoved.push_back(page);
                if (host::resolvePageBox(backend, page, boxName).clipped)
                    tally.clipped.push_back(page);
                continue;
            }
            host::BoxEntry entry = backend.findBox(page, boxName);
            if (entry.source == host::BoxEntry::Source::missing)
                ++tally.missing;
            else if (entry.source == host::BoxEntry::Source::inherited)
                ++tally.inherited;
            else if (!entry.malformed && !host::hasArea(host::resolvePageBox(backend, page, boxName).rect))
                ++tally.noArea;
            else
                ++tally.other;
        } catch (const std::exception&) {
            ++tally.other;
        }
    }
    return tally;
}

// "W x H" of `rect` in `units`, as people read sizes.
std::string sizeOf(const ASFixedRect& rect, const SizeUnits& units) {
    return sizeText(host::doubleFromFixed(rect.right) - host::doubleFromFixed(rect.left), units) + " x " +
           sizeText(host::doubleFromFixed(rect.top) - host::doubleFromFixed(rect.bottom), units) + " " +
           units.name;
}

// One line for each run of consecutive cropped pages that go from one size to another:
// "  pages 3-9: 215.9 x 279.4 mm -> 210 x 297 mm". Sizes as shown (the CropBox), rounded for people.
void printResizes(std::ostream& out, const Tally& tally, const SizeUnits& units) {
    for (size_t i = 0; i < tally.resized.size();) {
        const std::string before = sizeOf(tally.resized[i].before, units);
        const std::string after = sizeOf(tally.resized[i].after, units);
        size_t end = i + 1;
        while (end < tally.resized.size() && tally.resized[end].page == tally.resized[end - 1].page + 1 &&
               sizeOf(tally.resized[end].before, units) == before &&
               sizeOf(tally.resized[end].after, units) == after)
            ++end;
        const int first = tally.resized[i].page + 1, last = tally.resized[end - 1].page + 1;
        out << "  "
            << (first == last
                    ? formatted(translated("page {1}: {2} -> {3}"), {std::to_string(first), before, after})
                    : formatted(translated("pages {1}-{2}: {3} -> {4}"),
                                {std::to_string(first), std::to_string(last), before, after}))
            << "\n";
        i = end;
    }
}

// "{1} page" or "{1} pages" for `n`, in the user's language.
std::string count(long n, const char* one, const char* many) {
    return formatted(translatedPlural(one, many, n), {std::to_string(n)});
}

void printTally(std::ostream& out, const std::string& file, const Tally& tally, const CropKind& kind,
                bool dryRun) {
    const std::string box = kind.boxName;
    out << file << ": " << count(tally.pages, NP_("{1} page", "{1} pages"))
        << formatted(dryRun ? translatedPlural(NP_(", {1} would be cropped to their {2}",
                                                   ", {1} would be cropped to their {2}"),
                                               tally.cropped)
                            : translated(", {1} cropped to their {2}"),
                     {std::to_string(tally.cropped), box});
    if (tally.already > 0)
        out << formatted(translated(", {1} already at their {2}"), {std::to_string(tally.already), box});
    long leftAlone = tally.pages - tally.cropped - tally.already;
    if (leftAlone > 0) {
        std::vector<std::string> reasons;
        if (tally.missing > 0)
            reasons.push_back(
                formatted(translated("{1} without a {2}"), {std::to_string(tally.missing), box}));
        if (tally.inherited > 0)
            reasons.push_back(formatted(translated("{1} with the {2} only inherited"),
                                        {std::to_string(tally.inherited), box}));
        if (tally.noArea > 0)
            reasons.push_back(
                formatted(translated("{1} whose {2} has no area"), {std::to_string(tally.noArea), box}));
        if (tally.other > 0)
            reasons.push_back(formatted(translated("{1} other"), {std::to_string(tally.other)}));
        std::string joined;
        for (const std::string& reason : reasons)
            joined += (joined.empty() ? "" : ", ") + reason;
        out << formatted(translated(", {1} left alone ({2})"), {std::to_string(leftAlone), joined});
    }
    out << "\n";
}

// Says so in `notices` when the full rewrite at `target` is more than half again as large as `input`:
// MuPDF 1.21 writes every object on its own, none in object streams, so a file that packed its objects
// into compressed streams grows.
void fullRewriteGrowth(const std::string& input, const std::string& target,
                       std::vector<std::string>& notices) {
    std::error_code ec;
    const auto before = std::filesystem::file_size(input, ec);
    if (ec || before == 0)
        return;
    const auto after = std::filesystem::file_size(target, ec);
    if (ec || after * 2 <= before * 3)
        return;
    auto size = [](std::uintmax_t bytes) {
        return bytes >= 1000000 ? decimalText(static_cast<double>(bytes) / 1e6, 1) + " MB"
                                : decimalText(static_cast<double>(bytes) / 1e3, 0) + " KB";
    };
    const std::string times = decimalText(static_cast<double>(after) / static_cast<double>(before), 1);
    const std::string text = formatted(
        translated("the full rewrite is {1}, {2} times the input's {3}: MuPDF writes no object streams"),
        {size(after), times, size(before)});
    notices.push_back(text);
}

// What the crop of one file did, for the summary and for --json.
struct CropReport : FileReport {
    Tally tally;
    bool ran = false;            // the command ran over the document
    const char* saving = "none"; // "incremental", "full", "copy" (nothing changed), "none"
    // The report for people, shown once the file is done (its result on disk, when it waits in a group).
    std::ostringstream text;
    // The result waits in the run's group of saves: `savedLine` ends the text once it replaced its target.
    bool waiting = false;
    std::string savedLine;
};

// One file: open, crop, tell, save. The result is in `result`, its exit code included. A result saved to
// a file goes into `group`, which puts it in place (and flushes it to the disk) with others; until then
// the file's report waits.
void cropOne(Session& session, const CropKind& kind, const std::string& requested, bool lastFile,
             CropReport& result, host::ReplacingGroup& group) {
    const Options& options = session.options;
    const std::string& input = result.input;
    Tally& tally = result.tally;
    Progress progress(options.quiet);
    std::string target;
    if (!result.planTarget(options, requested, target))
        return;
    std::ostream& report = result.text;
    const std::string shownTarget = target == "-" ? translated("standard output") : target;
    progress.step(formatted(translated("opening {1}"), {input}));
    std::string openError;
    std::unique_ptr<host::DocumentBackend> backend = session.open(input, &openError);
    if (!backend) {
        result.error = openError;
        result.exitCode = kDocumentError;
        return;
    }
    // What the file allows (its permissions, signatures and certification) is weighed once the command
    // has shown which pages it changes: a file that would not change is not refused.
    const cli::SaveRequest saveRequest{options.full, options.breakSignatures};
    progress.clear();
    result.warn(cli::documentWarnings(*backend, {kind.boxName}));
    if (lastFile)
        leaveLastDocument(options, *backend);
    host::HostWindow* window = session.host.openDocument(std::move(backend), input);
    host::HostDocument& document = *window->document;
    struct Close {
        Session& session;
        host::HostWindow* window;
        ~Close() { session.host.closeWindow(window); }
    } close{session, window};

    const cli::SizeUnits& units = session.units;
    if (options.boxTables) {
        report << formatted(translated("{1} before:"), {input}) << "\n";
        cli::printBoxTable(report, *document.backend, units, cli::everyPage(*document.backend), true);
    }
    const std::string cropping = formatted(translated("cropping {1}"), {input});
    document.onAcquire = [&progress, &cropping](int index, int pages) {
        progress.update(cropping, index, pages);
    };
    session.host.trace().clear();
    bool ran = session.runCommand(kind.itemName, kind.popUpEntry);
    document.onAcquire = nullptr;
    progress.clear();
    session.printTrace();
    std::string failure = session.lastFailure();
    if (!failure.empty() && session.lastFailureCode() == host::HostError::permissionDenied)
        return result.fail(
            kRefused, formatted(translated("{1} is not cropped: {2}"),
                                {input, cli::croppingRefusal(document.backend->security(), saveRequest)}));
    if (!failure.empty()) {
        const std::string title = session.menuItemTitle(kind.itemName, kind.title);
        return result.fail(
            kDocumentError,
            document.lastAcquiredPage >= 0
                ? formatted(translated("{1}: \"{2}\" failed at page {3}: {4}; nothing was saved"),
                            {input, title, std::to_string(document.lastAcquiredPage + 1), failure})
                : formatted(translated("{1}: \"{2}\" failed: {3}; nothing was saved"),
                            {input, title, failure}));
    }
    if (!ran)
        return result.fail(
            kPluginError,
            formatted(options.via == Via::button
                          ? translated("the plug-in offers no \"{1}\" in its tool button's pop-up")
                          : translated("the plug-in offers no \"{1}\" menu item"),
                      {kind.title}));
    result.ran = true;
    tally = tallyPages(document, kind.boxName);
    // The plug-in crops as it always has; the user is told where that moved the finished size.
    if (!tally.trimMoved.empty())
        result.warn(
            {formatted(translatedPlural(
                           NP_("{1}: no TrimBox of its own, so a reader now takes the {2} it was cropped to "
                               "as its finished size; to name the finished size, set the TrimBox first "
                               "(kalvet-host set trim=WIDTHxHEIGHT@bleed)",
                               "{1}: no TrimBox of their own, so a reader now takes the {2} they were "
                               "cropped to as their finished size; to name the finished size, set the "
                               "TrimBox first (kalvet-host set trim=WIDTHxHEIGHT@bleed)"),
                           static_cast<long>(tally.trimMoved.size())),
                       {pagesText(tally.trimMoved), kind.boxName})});
    if (options.boxTables) {
        report << formatted(translated("{1} after:"), {input}) << "\n";
        cli::printBoxTable(report, *document.backend, units, cli::everyPage(*document.backend), true);
    }
    if (tally.cropped > 0) {
        // Permissions were checked by the store as the pages changed; signatures and certification
        // matter to the save.
        std::string refusal = cli::croppingRefusal(document.backend->security(), saveRequest);
        const cli::SaveDecision planned = cli::decideSave(document.backend->security(), saveRequest);
        if (refusal.empty() && planned.refused)
            refusal = planned.reason;
        if (!refusal.empty())
            return result.fail(kRefused, formatted(translated("{1} is not cropped: {2}"), {input, refusal}));
    }
    printTally(report, input, tally, kind, options.dryRun);
    if (options.dryRun || options.sizes)
        printResizes(report, tally, session.units);
    if (options.dryRun)
        return;

    if (tally.cropped == 0) {
        // Nothing changed: there is nothing to save, and no new revision is appended.
        if (target == input && target != "-") {
            report << "  " << formatted(translated("nothing changed; {1} left as it was"), {target}) << "\n";
            return;
        }
        try {
            result.waiting = writeOutput(session.bytesOf(input), target, &group);
        } catch (const std::exception& error) {
            return result.fail(kSaveError,
                               formatted(translated("cannot save {1}: {2}"), {target, error.what()}));
        }
        result.saved = target;
        result.saving = "copy";
        const std::string line =
            "  " + formatted(translated("nothing changed; {1} is an unchanged copy"), {shownTarget}) + "\n";
        if (result.waiting)
            result.savedLine = line;
        else
            report << line;
        return;
    }

    // MuPDF may have repaired the file while the plug-in read it, after which no update can be
    // appended: how to save is decided again now.
    const cli::SaveDecision saving = cli::decideSave(document.backend->security(), saveRequest);
    if (saving.refused)
        return result.fail(kRefused, formatted(translated("{1}: not saved: {2}"), {input, saving.reason}));
    progress.step(formatted(translated("saving {1}"), {target}));
    try {
        auto* pdf = dynamic_cast<host::PdfDocument*>(document.backend.get());
        if (target == "-") {
            // Written into memory and read back there, then to standard output.
            if (pdf == nullptr)
                throw std::runtime_error(translated("this document cannot be written to standard output"));
            writeOutput(pdf->saveToBytes(saving.mode), target);
        } else if (pdf != nullptr) {
            pdf->saveInto(target, saving.mode, group);
            result.waiting = true;
        } else {
            document.backend->save(target, saving.mode);
        }
    } catch (const host::HostException& error) {
        progress.clear();
        if (error.code() == host::HostError::wouldChange)
            return result.fail(kRefused, error.what());
        return result.fail(kSaveError, formatted(translated("cannot save {1}: {2}"), {target, error.what()}));
    } catch (const std::exception& error) {
        progress.clear();
        return result.fail(kSaveError, formatted(translated("cannot save {1}: {2}"), {target, error.what()}));
    }
    progress.clear();
    result.saved = target;
    result.saving = saving.mode == host::SaveMode::full ? "full" : "incremental";
    const std::string line =
        "  " +
        formatted(saving.mode == host::SaveMode::full ? translated("saved {1} (full rewrite)")
                                                      : translated("saved {1} (incremental update)"),
                  {shownTarget}) +
        "\n";
    std::vector<std::string> notices = saving.notices;
    if (auto* pdf = dynamic_cast<host::PdfDocument*>(document.backend.get()))
        notices.insert(notices.end(), pdf->repairsOnSaving().begin(), pdf->repairsOnSaving().end());
    if (result.waiting) {
        result.savedLine = line;
    } else {
        report << line;
        if (saving.mode == host::SaveMode::full && target != "-")
            fullRewriteGrowth(input, target, notices);
    }
    result.warn(notices);
}

// What became of a file whose result waited in the group: it replaced its target (`error` is empty), and
// its report ends with the saved line, or it did not, and the file failed as any save that failed does.
void settle(CropReport& result, const std::string& error) {
    result.waiting = false;
    if (!error.empty()) {
        const std::string message = formatted(translated("cannot save {1}: {2}"), {result.saved, error});
        result.saved.clear();
        result.saving = "none";
        return result.fail(kSaveError, message);
    }
    result.text << result.savedLine;
    // A full rewrite that grew much is worth a word, once it is in place to be measured.
    std::vector<std::string> notices;
    if (std::string(result.saving) == "full")
        fullRewriteGrowth(result.input, result.saved, notices);
    result.warn(notices);
}

// One file's report as a JSON object (the schema is in CropCommand.h).
Json reportJson(const CropReport& report, const CropKind& kind, bool dryRun) {
    Json json = {{"file", report.input}, {"box", kind.boxName}, {"dry_run", dryRun}};
    if (report.ran) {
        const Tally& tally = report.tally;
        json["pages"] = tally.pages;
        json["cropped"] = tally.cropped;
        json["already_at_box"] = tally.already;
        json["left_alone"] = {{"no_box", tally.missing},
                              {"inherited_only", tally.inherited},
                              {"no_area", tally.noArea},
                              {"other", tally.other}};
        json["taken_as_intersection"] = pagesFromOne(tally.clipped);
    }
    json["saved"] = textOrNull(report.saved);
    json["saving"] = report.saving;
    json["warnings"] = report.warnings;
    json["error"] = textOrNull(report.error);
    // The file's own outcome: what the command ends with for it alone, 7 when no page needed a change.
    json["exit"] = report.exitCode != kOk     ? report.exitCode
                   : report.tally.cropped > 0 ? kOk
                                              : kNothingToChange;
    return json;
}

} // namespace

int runCrop(Session& session) {
    const Options& options = session.options;
    const std::vector<std::string>& args = options.arguments;
    const CropKind& kind = args[1] == "trim" ? kTrim : kBleed;
    std::vector<std::string> inputs(args.begin() + 2, args.end());
    OutputBatch outputs(options.output, inputs.size());
    if (std::string error; !outputs.usable(error)) {
        tellError(error);
        return kSaveError;
    }
    if (!session.loadPlugin())
        return kPluginError;

    int firstExitCode = kOk; // the exit status when there is one file
    long failed = 0, cropped = 0, pages = 0;
    // The results saved to files wait in `group` and replace their targets together, sharing the
    // flushes to the disk (ReplacingGroup), which go on while the next files are cropped. A file's report
    // waits with it, and the reports of the files after it wait behind it, so that they still come in the
    // order given; errors and warnings go to standard error as they are found.
    host::ReplacingGroup group;
    JsonReportList reports(data(), options.json);
    std::deque<std::unique_ptr<CropReport>> done;
    size_t shown = 0;
    auto show = [&](CropReport& report) {
        if (report.exitCode != kOk)
            ++failed;
        if (shown == 0)
            firstExitCode = report.exitCode;
        results() << report.text.str();
        reports.add(reportJson(report, kind, options.dryRun));
        ++shown;
    };
    // Settles the files the group put in place (`outcomes`, in the order added) and shows the reports
    // done, up to the first whose file still waits.
    auto settleAndShow = [&](const std::vector<host::ReplacingGroup::Outcome>& outcomes) {
        size_t next = 0;
        for (const std::unique_ptr<CropReport>& report : done)
            if (report->waiting && next < outcomes.size())
                settle(*report, outcomes[next++].error);
        while (!done.empty() && !done.front()->waiting) {
            show(*done.front());
            done.pop_front();
        }
    };
    auto commitAndShow = [&] { settleAndShow(group.commit()); };
    for (const std::string& input : inputs) {
        sayHowFarOnInterruption(inputs, static_cast<size_t>(&input - inputs.data()));
        std::string requested;
        std::string duplicate;
        // Two inputs of the same name would have the second result replace the first.
        const bool own = outputs.requestFor(input, requested, duplicate);
        // A file that reads or writes what a waiting result is to replace comes after it is in place,
        // as the file would without the wait (the same file twice with --in-place, say).
        if (group.size() > 0 &&
            (group.replaces(input) || group.replaces(requested.empty() ? input : requested)))
            commitAndShow();
        auto report = std::make_unique<CropReport>();
        report->input = input;
        if (!own) {
            report->error = duplicate;
            report->exitCode = kRefused;
            tellError(report->error);
        } else {
            cropOne(session, kind, requested, &input == &inputs.back(), *report, group);
            cropped += report->tally.cropped;
            pages += report->tally.pages;
        }
        done.push_back(std::move(report));
        // A round whose files are on disk is put in place as soon as it is over; the files waiting start
        // theirs when it is due.
        settleAndShow(group.due() ? group.flush() : group.putFlushedInPlace(false));
    }
    commitAndShow();
    reports.close();
    if (inputs.size() > 1)
        results() << formatted(
                         options.dryRun
                             ? translatedPlural(
                                   NP_("total: {1}, {2} checked, {3} failed; {4} of {5} would be cropped",
                                       "total: {1}, {2} checked, {3} failed; {4} of {5} would be cropped"),
                                   cropped)
                             : translated("total: {1}, {2} saved, {3} failed; {4} of {5} cropped"),
                         {count(static_cast<long>(inputs.size()), NP_("{1} file", "{1} files")),
                          std::to_string(inputs.size() - static_cast<size_t>(failed)), std::to_string(failed),
                          std::to_string(cropped), count(pages, NP_("{1} page", "{1} pages"))})
                  << "\n";
    if (failed > 0)
        return inputs.size() > 1 ? kSomeFilesFailed : firstExitCode;
    return cropped > 0 ? kOk : kNothingToChange;
}

} // namespace cli
