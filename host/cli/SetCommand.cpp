#include "SetCommand.h"

#include "BoxSetting.h"
#include "BoxTable.h"
#include "Channel.h"
#include "DocumentOpener.h"
#include "FileBatch.h"
#include "Output.h"
#include "PageRange.h"
#include "SavePolicy.h"
#include "Warnings.h"

#include "host/core/BoxRules.h"
#include "host/core/HostException.h"
#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"
#include "host/pdf/PdfDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

namespace cli {

using host::BoxRect;
using host::formatted;
using host::PageBox;
using host::PageBoxEntries;
using host::RuleBox;
using host::translated;
using host::translatedPlural;
using host::unionOf;

namespace {

constexpr int kBoxes = host::kPageBoxCount;

int at(PageBox box) {
    return static_cast<int>(box);
}

// Whether `inner` lies within `outer`, forgiving what 16.16 fixed point rounds away.
bool within(const BoxRect& inner, const BoxRect& outer) {
    return host::within(inner, outer, 1.0 / 65536);
}

// A box's size as a page turned by `rotate` is seen: "210 x 297 mm".
std::string seenSize(const BoxRect& rect, int rotate, const SizeUnits& units) {
    const bool turned = rotate == 90 || rotate == 270;
    return sizeText(turned ? rect.height() : rect.width(), units) + " x " +
           sizeText(turned ? rect.width() : rect.height(), units) + " " + units.name;
}

// A box entry as a report shows it: the size of the page's own entry as the page is seen, or "none";
// as JSON, its numbers.
std::string entryText(const RuleBox& box, int rotate, const SizeUnits& units) {
    if (box.state == RuleBox::State::missing)
        return translated("none");
    if (box.state == RuleBox::State::malformed)
        return translated("malformed");
    const std::string size = seenSize(box.rect, rotate, units);
    return box.inherited ? formatted(translated("inherited {1}"), {size}) : size;
}

Json entryJson(const RuleBox& box) {
    if (box.state == RuleBox::State::missing)
        return nullptr;
    if (box.state == RuleBox::State::malformed)
        return "malformed";
    if (box.inherited)
        return "inherited";
    return boxNumbers(box.rect.left, box.rect.bottom, box.rect.right, box.rect.top);
}

// Whether two entries are the same box. Numbers within a thousandth of a point are the same: the
// rounding of the program that wrote them (3 mm is 8.50394 pt, which a file may hold as 8.504), so that
// setting a box to what the file says already changes nothing.
bool sameEntry(const RuleBox& a, const RuleBox& b) {
    if (a.state != b.state || a.inherited != b.inherited)
        return false;
    if (a.state != RuleBox::State::present)
        return true;
    constexpr double rounding = 0.001;
    return std::abs(a.rect.left - b.rect.left) < rounding &&
           std::abs(a.rect.bottom - b.rect.bottom) < rounding &&
           std::abs(a.rect.right - b.rect.right) < rounding && std::abs(a.rect.top - b.rect.top) < rounding;
}

// One box of a run of consecutive pages that changes alike.
struct Change {
    int first, last; // pages, from 1
    PageBox box;
    std::string beforeText, afterText;
    Json beforeJson, afterJson;
    bool asRead =
        false; // the TrimBox written as a reader took it, which the report says in a line of its own
};

// Pages whose MediaBox or CropBox grew to hold a box set beyond it, or (`text` the size) whose TrimBox
// was written as a reader took it.
struct BoxRun {
    int first, last;
    PageBox box;
    std::string text;
};

struct SetReport : FileReport {
    bool ran = false;
    long pages = 0, changed = 0;
    std::vector<Change> changes;
    std::vector<BoxRun> grown, trimsKept;
    const char* saving = "none";
};

// Adds page `page`'s change to the runs in `changes`, joining the run of the page before when it
// changed alike.
void addChange(std::vector<Change>& changes, int page, PageBox box, const RuleBox& before,
               const RuleBox& after, int rotate, const SizeUnits& units, bool asRead) {
    Change change{page + 1,
                  page + 1,
                  box,
                  entryText(before, rotate, units),
                  entryText(after, rotate, units),
                  entryJson(before),
                  entryJson(after),
                  asRead};
    // A box that only moves keeps its size: where it lies tells the two apart.
    if (change.beforeText == change.afterText && before.state == RuleBox::State::present) {
        auto corner = [&units, rotate](const RuleBox& entry) {
            return formatted(translated("{1} at {2}, {3}"),
                             {entryText(entry, rotate, units), sizeText(entry.rect.left, units),
                              sizeText(entry.rect.bottom, units)});
        };
        change.beforeText = corner(before);
        change.afterText = corner(after);
    }
    for (auto it = changes.rbegin(); it != changes.rend() && it->last >= page; ++it)
        if (it->last == page && it->box == box && it->beforeText == change.beforeText &&
            it->afterText == change.afterText && it->asRead == asRead) {
            it->last = page + 1;
            return;
        }
    changes.push_back(std::move(change));
}

// Adds page `page` to the runs in `runs`, joining the run of the page before when it is alike.
void addRun(std::vector<BoxRun>& runs, int page, PageBox box, const std::string& text = {}) {
    for (auto it = runs.rbegin(); it != runs.rend() && it->last >= page; ++it)
        if (it->last == page && it->box == box && it->text == text) {
            it->last = page + 1;
            return;
        }
    runs.push_back(BoxRun{page + 1, page + 1, box, text});
}

// Whether the page holds a well-formed TrimBox of its own, which a reader takes as its finished size.
bool ownTrimBox(const PageBoxEntries& page) {
    return page[PageBox::trim].state == RuleBox::State::present && !page[PageBox::trim].inherited;
}

// What the box settings make of one page's boxes. False with the reason in `error` when a
// setting gives no box, a box it needs is malformed, or (without `force`) the result breaks
// nesting where the page did not. `trimKept` tells that the page's TrimBox, as a reader took it, was
// written as an entry of its own because the settings moved the box it defaulted to.
bool setPage(const PageBoxEntries& page, const std::vector<BoxSetting>& settings, bool force, int index,
             PageBoxEntries& result, bool (&grew)[kBoxes], bool& trimKept, std::string& error) {
    result = page;
    trimKept = false;
    bool setHere[kBoxes] = {false, false, false, false, false};
    for (const BoxSetting& setting : settings) {
        RuleBox& target = result[setting.box];
        setHere[at(setting.box)] = true;
        if (setting.kind == BoxSetting::Kind::none) {
            // Only the page's own entry goes; one on the page tree stays where it is.
            if (!target.inherited)
                target = RuleBox{};
            continue;
        }
        BoxRect shown[kBoxes];
        std::string malformed;
        if (!host::readerBoxes(result, shown, malformed)) {
            error = formatted(translated("{1}: its {2} is malformed; set it first (media=...)"),
                              {host::pageLabel(index), malformed});
            return false;
        }
        BoxRect rect;
        if (!settingRect(setting, shown, page.rotate, rect, error)) {
            error = host::pageLabel(index) + ": " + error;
            return false;
        }
        target = RuleBox{RuleBox::State::present, false, rect, {}};
        if (setting.box == PageBox::media)
            continue;
        // The paper grows to hold a box set beyond it, and so does a CropBox the page has.
        if (!within(rect, shown[at(PageBox::media)])) {
            result[PageBox::media] =
                RuleBox{RuleBox::State::present, false, unionOf(shown[at(PageBox::media)], rect), {}};
            grew[at(PageBox::media)] = true;
        }
        RuleBox& crop = result[PageBox::crop];
        if (setting.box != PageBox::crop && crop.state == RuleBox::State::present &&
            !within(rect, crop.rect)) {
            crop = RuleBox{RuleBox::State::present, false, unionOf(crop.rect, rect), {}};
            grew[at(PageBox::crop)] = true;
        }
    }
    // The finished size moves only when the user names the TrimBox: a page without one of its own,
    // whose CropBox or MediaBox (which a reader takes in its place) the settings changed, keeps the
    // TrimBox a reader took before, now as an entry of its own.
    if (!setHere[at(PageBox::trim)] && !ownTrimBox(page)) {
        BoxRect before[kBoxes], after[kBoxes];
        std::string malformed;
        const BoxRect& trimBefore = before[at(PageBox::trim)];
        const BoxRect& trimAfter = after[at(PageBox::trim)];
        if (host::readerBoxes(page, before, malformed) && host::readerBoxes(result, after, malformed) &&
            !(within(trimBefore, trimAfter) && within(trimAfter, trimBefore))) {
            result[PageBox::trim] = RuleBox{RuleBox::State::present, false, trimBefore, {}};
            trimKept = true;
        }
    }
    if (force)
        return true;
    const std::vector<host::BrokenRule> before = host::nestingBreaks(page);
    for (const host::BrokenRule& broken : host::nestingBreaks(result)) {
        if (host::brokenBefore(before, broken))
            continue;
        // A box left outside a CropBox or MediaBox the run set smaller: cropping, which readers take.
        const bool cropped = (broken.rule == host::Rule::outsideCrop && setHere[at(PageBox::crop)]) ||
                             (broken.rule == host::Rule::beyondMedia && setHere[at(PageBox::media)]);
        if (cropped)
            continue;
        const host::RuleInfo& info = host::ruleInfo(broken.rule);
        error = formatted(translated("{1}: the result breaks {2} ({3}); --force sets it all the same"),
                          {host::pageLabel(index), info.name, translated(info.title)});
        return false;
    }
    return true;
}

ASFixedRect fixedRect(const BoxRect& rect) {
    return host::normalisedRect(rect.left, rect.bottom, rect.right, rect.top);
}

// Writes what changed of `result` against `page` to the document; the store leaves a box that holds
// the value already as it is.
void writePage(host::DocumentBackend& document, int index, const PageBoxEntries& page,
               const PageBoxEntries& result) {
    for (int i = 0; i < kBoxes; ++i) {
        const RuleBox& now = result.boxes[i];
        if (sameEntry(now, page.boxes[i]))
            continue;
        const char* name = host::pageBoxName(static_cast<PageBox>(i));
        if (now.state == RuleBox::State::present && !now.inherited)
            document.setBox(index, name, fixedRect(now.rect));
        else if (now.state == RuleBox::State::missing)
            document.removeBox(index, name);
    }
}

void setOne(const Options& options, const std::vector<BoxSetting>& settings, DocumentOpener& opener,
            const std::string& requested, bool lastFile, SetReport& report) {
    const std::string& input = report.input;
    std::string target;
    if (!report.planTarget(options, requested, target))
        return;
    std::string openError;
    std::unique_ptr<host::DocumentBackend> document = opener.open(input, &openError);
    if (!document) {
        report.exitCode = kDocumentError;
        report.error = openError;
        return;
    }
    if (lastFile)
        leaveLastDocument(options, *document);
    report.warn(document->notices());
    std::vector<int> pages;
    if (options.pages.empty()) {
        pages = everyPage(*document);
    } else if (std::string error; !resolvePageRange(options.pages, document->pageCount(), pages, error)) {
        return report.fail(kUsageError, input + ": " + error);
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    const SaveRequest saveRequest{options.full, options.breakSignatures};
    const SizeUnits units = sizeUnitsOfOption(options.units);
    report.ran = true;
    report.pages = static_cast<long>(pages.size());
    try {
        for (int index : pages) {
            const PageBoxEntries page = host::pageBoxEntries(*document, index);
            // A MediaBox without area is taken as US Letter, as readers take it; the run says so.
            const RuleBox& media = page[PageBox::media];
            if (media.state == RuleBox::State::present &&
                (media.rect.width() <= 0 || media.rect.height() <= 0))
                report.warn({host::boxWarning(*document, index, "MediaBox")});
            PageBoxEntries result;
            bool grew[kBoxes] = {false, false, false, false, false};
            bool trimKept = false;
            std::string error;
            if (!setPage(page, settings, options.force, index, result, grew, trimKept, error))
                return report.fail(error.find("--force") != std::string::npos ? kRefused : kDocumentError,
                                   formatted(translated("{1}: not changed: {2}"), {input, error}));
            writePage(*document, index, page, result);
            if (!document->boxesChanged(index))
                continue;
            ++report.changed;
            for (int i = 0; i < kBoxes; ++i) {
                if (!sameEntry(page.boxes[i], result.boxes[i]))
                    addChange(report.changes, index, static_cast<PageBox>(i), page.boxes[i], result.boxes[i],
                              page.rotate, units, trimKept && i == at(PageBox::trim));
                if (grew[i])
                    addRun(report.grown, index, static_cast<PageBox>(i));
            }
            if (trimKept)
                addRun(report.trimsKept, index, PageBox::trim,
                       seenSize(result[PageBox::trim].rect, page.rotate, units));
        }
    } catch (const host::HostException& failure) {
        if (failure.code() == host::HostError::permissionDenied)
            return report.fail(kRefused,
                               formatted(translated("{1}: not changed: {2}"),
                                         {input, croppingRefusal(document->security(), saveRequest, true)}));
        return report.fail(kDocumentError,
                           formatted(translated("{1}: not changed: {2}"), {input, failure.what()}));
    } catch (const std::exception& failure) {
        return report.fail(kDocumentError,
                           formatted(translated("{1}: not changed: {2}"), {input, failure.what()}));
    }
    if (report.changed > 0) {
        std::string refusal = croppingRefusal(document->security(), saveRequest, true);
        const SaveDecision planned = decideSave(document->security(), saveRequest);
        if (refusal.empty() && planned.refused)
            refusal = planned.reason;
        if (!refusal.empty())
            return report.fail(kRefused, formatted(translated("{1}: not changed: {2}"), {input, refusal}));
    }
    std::ostream& out = results();
    const long unchanged = report.pages - report.changed;
    out << input << ": "
        << formatted(translatedPlural("{1} page", "{1} pages", report.pages), {std::to_string(report.pages)})
        << formatted(options.dryRun
                         ? translatedPlural(NP_(", {1} would change", ", {1} would change"), report.changed)
                         : translated(", {1} changed"),
                     {std::to_string(report.changed)});
    if (unchanged > 0)
        out << formatted(translated(", {1} as asked already"), {std::to_string(unchanged)});
    out << "\n";
    for (const Change& change : report.changes)
        if (!change.asRead)
            out << "  "
                << (change.first == change.last
                        ? formatted(translated("page {1}: {2} {3} -> {4}"),
                                    {std::to_string(change.first), host::pageBoxName(change.box),
                                     change.beforeText, change.afterText})
                        : formatted(translated("pages {1}-{2}: {3} {4} -> {5}"),
                                    {std::to_string(change.first), std::to_string(change.last),
                                     host::pageBoxName(change.box), change.beforeText, change.afterText}))
                << "\n";
    auto pagesOf = [](const BoxRun& run) {
        return run.first == run.last ? formatted(translated("page {1}"), {std::to_string(run.first)})
                                     : formatted(translated("pages {1}-{2}"),
                                                 {std::to_string(run.first), std::to_string(run.last)});
    };
    for (const BoxRun& growth : report.grown)
        out << "  "
            << formatted(translated("{1}: the {2} grew to hold the boxes set beyond it"),
                         {pagesOf(growth), host::pageBoxName(growth.box)})
            << "\n";
    for (const BoxRun& kept : report.trimsKept)
        out << "  "
            << formatted(translated("{1}: TrimBox written as it was read: {2}"), {pagesOf(kept), kept.text})
            << "\n";
    if (options.dryRun)
        return;
    const std::string shownTarget = target == "-" ? translated("standard output") : target;
    if (report.changed == 0) {
        if (target == input && target != "-") {
            out << "  " << formatted(translated("nothing changed; {1} left as it was"), {target}) << "\n";
            return;
        }
        try {
            writeOutput(opener.bytesOf(input), target);
        } catch (const std::exception& failure) {
            return report.fail(kSaveError,
                               formatted(translated("cannot save {1}: {2}"), {target, failure.what()}));
        }
        report.saved = target;
        report.saving = "copy";
        out << "  " << formatted(translated("nothing changed; {1} is an unchanged copy"), {shownTarget})
            << "\n";
        return;
    }
    const SaveDecision saving = decideSave(document->security(), saveRequest);
    if (saving.refused)
        return report.fail(kRefused, formatted(translated("{1}: not saved: {2}"), {input, saving.reason}));
    try {
        if (target == "-") {
            auto* pdf = dynamic_cast<host::PdfDocument*>(document.get());
            if (pdf == nullptr)
                throw std::runtime_error(translated("this document cannot be written to standard output"));
            writeOutput(pdf->saveToBytes(saving.mode), target);
        } else {
            document->save(target, saving.mode);
        }
    } catch (const host::HostException& failure) {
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
    out << "  "
        << formatted(saving.mode == host::SaveMode::full ? translated("saved {1} (full rewrite)")
                                                         : translated("saved {1} (incremental update)"),
                     {shownTarget})
        << "\n";
    report.warn(saving.notices);
    if (auto* pdf = dynamic_cast<host::PdfDocument*>(document.get()))
        report.warn(pdf->repairsOnSaving());
}

// A run of pages as JSON: [FIRST, LAST].
Json runJson(int first, int last) {
    return Json::array({first, last});
}

Json reportJson(const SetReport& report, bool dryRun) {
    Json json = {{"file", report.input}, {"dry_run", dryRun}};
    if (report.ran) {
        json["pages"] = report.pages;
        json["changed"] = report.changed;
        Json changes = Json::array(), grown = Json::array(), trimsKept = Json::array();
        for (const Change& change : report.changes)
            changes.push_back({{"pages", runJson(change.first, change.last)},
                               {"box", host::pageBoxName(change.box)},
                               {"before", change.beforeJson},
                               {"after", change.afterJson}});
        for (const BoxRun& run : report.grown)
            grown.push_back({{"pages", runJson(run.first, run.last)}, {"box", host::pageBoxName(run.box)}});
        for (const BoxRun& run : report.trimsKept)
            trimsKept.push_back(runJson(run.first, run.last));
        json["changes"] = std::move(changes);
        json["grown"] = std::move(grown);
        json["trim_written_as_read"] = std::move(trimsKept);
    }
    json["saved"] = textOrNull(report.saved);
    json["saving"] = report.saving;
    json["warnings"] = report.warnings;
    json["error"] = textOrNull(report.error);
    json["exit"] = report.exitCode != kOk ? report.exitCode : report.changed > 0 ? kOk : kNothingToChange;
    return json;
}

} // namespace

int runSet(const Options& options) {
    const std::vector<std::string>& args = options.arguments;
    const std::vector<BoxSetting>& settings = options.boxSettings;
    const std::vector<std::string> inputs(args.begin() + 1 + static_cast<long>(settings.size()), args.end());
    OutputBatch outputs(options.output, inputs.size());
    if (std::string error; !outputs.usable(error)) {
        tellError(error);
        return kSaveError;
    }
    DocumentOpener opener(options.password, options.passwords);
    long changed = 0;
    const BatchOutcome outcome = forEachFile<SetReport>(
        options, inputs, outputs,
        [&](SetReport& report, const std::string& requested, bool last) {
            setOne(options, settings, opener, requested, last, report);
            changed += report.changed;
        },
        [&](const SetReport& report) { return reportJson(report, options.dryRun); });
    if (outcome.failed > 0)
        return outcome.exitStatus(inputs.size());
    return changed > 0 ? kOk : kNothingToChange;
}

} // namespace cli
