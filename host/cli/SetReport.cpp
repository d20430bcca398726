/*
 * Builds the report of a set run from each page's boxes before and after the settings. addPage
 * takes one page at a time and, through addChange and addRun, stretches the newest matching run
 * when the next page changes alike, so runs join only when pages arrive in increasing order.
 * printReport writes the runs for people and leaves out TrimBoxes written as read, which get lines
 * of their own. reportJson writes the same runs as JSON, including those TrimBox changes.
 */
#include "SetFile.h"

#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"

namespace cli::setting {

using host::BoxRect;
using host::formatted;
using host::PageBox;
using host::PageBoxEntries;
using host::RuleBox;
using host::translated;
using host::translatedPlural;

namespace {

// A box's size as a page turned by `rotate` is seen: "210 x 297 mm".
std::string seenSize(const BoxRect& rect, int rotate, const SizeUnits& units) {
    // Only 90 and 270 swap the sides, so a 210 x 297 mm box on a page turned 90 reads "297 x 210
    // mm"; 0, 180 and any other value keep the order.
    const bool turned = rotate == 90 || rotate == 270;
    return sizeText(turned ? rect.height() : rect.width(), units) + " x " +
           sizeText(turned ? rect.width() : rect.height(), units) + " " + units.name;
}

// A box entry as a report shows it: the size of the page's own entry as the page is seen, or "none";
// as JSON, its numbers.
std::string entryText(const RuleBox& box, int rotate, const SizeUnits& units) {
    // Missing and malformed are checked before the rect is read, because only a present entry has
    // numbers worth showing.
    if (box.state == RuleBox::State::missing)
        return translated("none");
    if (box.state == RuleBox::State::malformed)
        return translated("malformed");
    const std::string size = seenSize(box.rect, rotate, units);
    // An entry from the page tree keeps its size but is marked, e.g. "inherited 210 x 297 mm", so
    // it never reads as equal to the page's own entry of that size.
    return box.inherited ? formatted(translated("inherited {1}"), {size}) : size;
}

// Unlike the text, an inherited entry gives only the word "inherited" and no numbers in JSON; a
// missing one gives null.
Json entryJson(const RuleBox& box) {
    if (box.state == RuleBox::State::missing)
        return nullptr;
    if (box.state == RuleBox::State::malformed)
        return "malformed";
    if (box.inherited)
        return "inherited";
    return boxNumbers(box.rect.left, box.rect.bottom, box.rect.right, box.rect.top);
}

// Adds page `page`'s change to the runs in `changes`, joining the run of the page before when it
// changed alike.
void addChange(std::vector<Change>& changes, int page, PageBox box, const RuleBox& before,
               const RuleBox& after, int rotate, const SizeUnits& units, bool asRead) {
    // Pages are stored from 1, so index 2 becomes the run {3, 3}.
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
        // Both texts get the lower-left corner added, e.g. "210 x 297 mm at 0, 0 -> 210 x 297 mm
        // at 5, 5", in the report's units.
        auto corner = [&units, rotate](const RuleBox& entry) {
            return formatted(translated("{1} at {2}, {3}"),
                             {entryText(entry, rotate, units), sizeText(entry.rect.left, units),
                              sizeText(entry.rect.bottom, units)});
        };
        change.beforeText = corner(before);
        change.afterText = corner(after);
    }
    // The search goes back only while runs end on the previous page (`last` equals the 0-based
    // `page`) or on this one, which other boxes of this page may have just added.
    for (auto it = changes.rbegin(); it != changes.rend() && it->last >= page; ++it)
        if (it->last == page && it->box == box && it->beforeText == change.beforeText &&
            it->afterText == change.afterText && it->asRead == asRead) {
            // Pages 3 and 4 with the same change: the second call (index 3) finds `last` == 3 and
            // makes the run {3, 4}.
            it->last = page + 1;
            return;
        }
    changes.push_back(std::move(change));
}

// Adds page `page` to the runs in `runs`, joining the run of the page before when it is alike.
void addRun(std::vector<BoxRun>& runs, int page, PageBox box, const std::string& text = {}) {
    // Same joining rule as addChange; `text` is part of what must match, so two pages whose
    // TrimBoxes were kept at different sizes stay in separate runs.
    for (auto it = runs.rbegin(); it != runs.rend() && it->last >= page; ++it)
        if (it->last == page && it->box == box && it->text == text) {
            it->last = page + 1;
            return;
        }
    runs.push_back(BoxRun{page + 1, page + 1, box, text});
}

// "page 3" or "pages 3-9" for a run.
std::string pagesOf(const BoxRun& run) {
    // A single page is "page 3", not "pages 3-3".
    return run.first == run.last ? formatted(translated("page {1}"), {std::to_string(run.first)})
                                 : formatted(translated("pages {1}-{2}"),
                                             {std::to_string(run.first), std::to_string(run.last)});
}

} // namespace

// Call once per page, in increasing page order, for the runs to join across pages.
void addPage(SetReport& report, int index, const PageBoxEntries& page, const PageBoxEntries& result,
             const bool (&grew)[kBoxes], bool trimKept, const SizeUnits& units) {
    for (int i = 0; i < kBoxes; ++i) {
        // A box can both change and have grown; the two are recorded independently, the change
        // from the entry comparison and the growth from `grew`.
        if (!sameEntry(page.boxes[i], result.boxes[i]))
            addChange(report.changes, index, static_cast<PageBox>(i), page.boxes[i], result.boxes[i],
                      page.rotate, units, trimKept && i == at(PageBox::trim));
        if (grew[i])
            addRun(report.grown, index, static_cast<PageBox>(i));
    }
    // The run's text is the written TrimBox's size as the page is seen, which is what the report
    // line prints.
    if (trimKept)
        addRun(report.trimsKept, index, PageBox::trim,
               seenSize(result[PageBox::trim].rect, page.rotate, units));
}

void printReport(std::ostream& out, const SetReport& report, bool dryRun) {
    // Assumes `changed` counts pages and never exceeds `pages`; the "as asked already" part
    // appears only when some page needed nothing.
    const long unchanged = report.pages - report.changed;
    out << report.input << ": "
        << formatted(translatedPlural("{1} page", "{1} pages", report.pages), {std::to_string(report.pages)})
        << formatted(dryRun
                         ? translatedPlural(NP_(", {1} would change", ", {1} would change"), report.changed)
                         : translated(", {1} changed"),
                     {std::to_string(report.changed)});
    if (unchanged > 0)
        out << formatted(translated(", {1} as asked already"), {std::to_string(unchanged)});
    out << "\n";
    // TrimBox changes marked `asRead` are skipped here because the trimsKept lines below tell them
    // more plainly.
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
    // Grown boxes come after all changes, one line per run, naming the box that grew.
    for (const BoxRun& growth : report.grown)
        out << "  "
            << formatted(translated("{1}: the {2} grew to hold the boxes set beyond it"),
                         {pagesOf(growth), host::pageBoxName(growth.box)})
            << "\n";
    for (const BoxRun& kept : report.trimsKept)
        out << "  "
            << formatted(translated("{1}: TrimBox written as it was read: {2}"), {pagesOf(kept), kept.text})
            << "\n";
}

namespace {

// A run of pages as JSON: [FIRST, LAST].
Json runJson(int first, int last) {
    // Both ends are 1-based and inclusive; a single page gives [3, 3].
    return Json::array({first, last});
}

} // namespace

Json reportJson(const SetReport& report, bool dryRun) {
    Json json = {{"file", report.input}, {"dry_run", dryRun}};
    // Page counts and runs appear only when the file got as far as being set; a file that failed
    // to open has just its name, outcome and error.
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
        // Only the page range goes out here; the size text kept for people is not part of the
        // JSON.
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
    // A file with no error exits with kOk when something changed and kNothingToChange when every
    // page already matched; any error code set earlier wins.
    json["exit"] = report.exitCode != kOk ? report.exitCode : report.changed > 0 ? kOk : kNothingToChange;
    return json;
}

} // namespace cli::setting
