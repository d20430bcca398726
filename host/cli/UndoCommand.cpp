/*
 * Undoes kalvet-host's last appended update by cutting the file back to the earlier revision's
 * bytes. runUndo shares one DocumentOpener across all files and hands each to undoOne through
 * forEachFile, which also turns each UndoReport into JSON. undoOne reads the bytes, asks
 * earlierRevisionOf whether the tail may be removed, and refuses with the reason otherwise. With
 * --dry-run it opens both revisions and lists box entries that would change back; without it, it
 * writes the earlier bytes to the planned target.
 */
#include "UndoCommand.h"

#include "BoxTable.h"
#include "Channel.h"
#include "DocumentOpener.h"
#include "FileBatch.h"
#include "Output.h"

#include "host/core/Translation.h"
#include "host/pdf/UpdateMark.h"

#include <cstdio>
#include <iostream>
#include <memory>

namespace cli {

using host::formatted;
using host::translated;
using host::pdf::EarlierRevision;

namespace {

// boxChanges visits the boxes in this order for each page, so a page's changes are listed in it.
const char* const kBoxNames[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};

// A box entry as the file holds it, for people and for JSON: "[x0 y0 x1 y1]" / [x0, y0, x1, y1],
// "inherited [...]", "malformed", "none" / null.
struct EntryText {
    // What people read, and what the comparison in boxChanges uses.
    std::string text;
    // null, a string or the four numbers, as the undo schema gives them.
    Json json;
};

// Missing is tested first and malformed before the source, so a malformed inherited entry reads
// "malformed", not "inherited".
EntryText describeEntry(const host::BoxEntry& entry) {
    using Source = host::BoxEntry::Source;
    if (entry.source == Source::missing)
        return {translated("none"), nullptr};
    if (entry.malformed)
        return {translated("malformed"), "malformed"};
    const std::string text = numbersText(entry.x0, entry.y0, entry.x1, entry.y1);
    if (entry.source == Source::inherited)
        return {formatted(translated("inherited {1}"), {text}), "inherited"};
    return {text, boxNumbers(entry.x0, entry.y0, entry.x1, entry.y1)};
}

// A box that would change back, over a run of consecutive pages (from 1).
struct BoxChange {
    // Pages from 1, both ends inclusive.
    int first, last;
    const char* box;
    // `now` is the file as it is and `before` the revision that would come back, so the lines read
    // now -> before.
    EntryText now, before;
};

// The page's entry `box` as text, or why it cannot be read.
EntryText entryOf(host::DocumentBackend& document, int page, const char* box) {
    // When the revisions differ in page count, pages beyond the shorter one read "no such page"
    // there and so show up as changes on each box.
    if (page >= document.pageCount())
        return {translated("no such page"), "no page"};
    // A box that cannot be read gives its message instead of stopping the comparison.
    try {
        return describeEntry(document.findBox(page, box));
    } catch (const std::exception& failure) {
        return {failure.what(), "unreadable"};
    }
}

// Every box entry that differs between `now` and `before`, by runs of consecutive pages that change
// alike.
std::vector<BoxChange> boxChanges(host::DocumentBackend& now, host::DocumentBackend& before) {
    std::vector<BoxChange> changes;
    // The longer page count is walked, so pages present in only one revision are still compared.
    const int pages = std::max(now.pageCount(), before.pageCount());
    for (int page = 0; page < pages; ++page) {
        for (const char* box : kBoxNames) {
            EntryText nowEntry = entryOf(now, page, box), beforeEntry = entryOf(before, page, box);
            // Only the text is compared: entries that print alike count as unchanged.
            if (nowEntry.text == beforeEntry.text)
                continue;
            bool joined = false;
            // The search looks back only over runs that end on the page before this one (`last` is
            // 1-based, so it equals the 0-based `page`).
            for (auto it = changes.rbegin(); it != changes.rend() && it->last == page; ++it) {
                if (it->box == box && it->now.text == nowEntry.text && it->before.text == beforeEntry.text) {
                    it->last = page + 1;
                    joined = true;
                    break;
                }
            }
            if (!joined)
                changes.push_back(
                    BoxChange{page + 1, page + 1, box, std::move(nowEntry), std::move(beforeEntry)});
        }
    }
    return changes;
}

// Turns the refusal into the reason shown after "not undone: ".
std::string refusalText(const EarlierRevision& revision) {
    using Refusal = EarlierRevision::Refusal;
    switch (revision.refusal) {
    case Refusal::repaired:
        return translated("MuPDF had to repair it, so its updates cannot be told apart");
    case Refusal::noUpdate:
        return translated("it has no update: it is as it was first written");
    case Refusal::notOurs:
        return translated("its last update was not appended by kalvet-host");
    case Refusal::notLast:
        return translated("its last update is not the one kalvet-host appended: another program changed the "
                          "file after it");
    case Refusal::changedBefore:
        return translated("the bytes before kalvet-host's update have changed since it was appended");
    case Refusal::earlierUnreadable:
        return formatted(translated("the revision before the update does not read ({1})"), {revision.detail});
    // unreadable is dealt with in undoOne before this is called; it and none fall back to the
    // detail text.
    case Refusal::unreadable:
    case Refusal::none:
        break;
    }
    return revision.detail;
}

struct UndoReport : FileReport {
    // Set once the update is known to be removable; it decides whether the byte counts and changes
    // appear in the JSON.
    bool found = false;
    int64_t updateBytes = 0, earlierBytes = 0;
    std::vector<BoxChange> changes;
};

void undoOne(const Options& options, DocumentOpener& opener, const std::string& requested,
             UndoReport& report) {
    const std::string& input = report.input;
    std::string target;
    // When planTarget refuses, nothing more is done for this file.
    if (!report.planTarget(options, requested, target))
        return;
    std::string bytes;
    try {
        bytes = opener.bytesOf(input);
    } catch (const std::exception& failure) {
        return report.fail(kDocumentError, failure.what());
    }
    // Only Refusal::none lets the undo go on; unreadable counts as a document error, any other
    // refusal as kRefused.
    const EarlierRevision revision = host::pdf::earlierRevisionOf(bytes);
    if (revision.refusal == EarlierRevision::Refusal::unreadable)
        return report.fail(kDocumentError,
                           formatted(translated("cannot open {1}: {2}"), {input, revision.detail}));
    if (revision.refusal != EarlierRevision::Refusal::none)
        return report.fail(kRefused,
                           formatted(translated("{1}: not undone: {2}"), {input, refusalText(revision)}));
    report.found = true;
    report.earlierBytes = revision.length;
    // A 120000-byte file whose earlier revision is 100000 bytes long gives 20000 bytes removed and
    // 100000 left.
    report.updateBytes = static_cast<int64_t>(bytes.size()) - revision.length;
    // The earlier revision is the leading `length` bytes of the current file, so cutting it off
    // gives that revision back unchanged.
    const std::string earlier = bytes.substr(0, static_cast<size_t>(revision.length));
    std::ostream& out = results();
    const std::string sizes =
        formatted(translated("{1} bytes removed, {2} bytes left"),
                  {std::to_string(report.updateBytes), std::to_string(report.earlierBytes)});
    // Nothing is written in a dry run, so `saved` stays empty.
    if (options.dryRun) {
        // Which boxes would change back: the two revisions compared page by page.
        std::unique_ptr<host::DocumentBackend> now = opener.openBytes(bytes, input, input, &report.error);
        // The earlier revision is opened only when the current one opened; if either fails, the
        // file ends with kDocumentError and whatever error the opener left in the report.
        std::unique_ptr<host::DocumentBackend> before =
            now ? opener.openBytes(earlier, formatted(translated("{1} before its last update"), {input}),
                                   input, &report.error)
                : nullptr;
        if (!before) {
            report.exitCode = kDocumentError;
            return;
        }
        report.changes = boxChanges(*now, *before);
        out << formatted(translated("{1}: kalvet-host's last update would be removed ({2})"), {input, sizes})
            << "\n";
        for (const BoxChange& change : report.changes)
            out << "  "
                << (change.first == change.last
                        ? formatted(
                              translated("page {1}: {2} {3} -> {4}"),
                              {std::to_string(change.first), change.box, change.now.text, change.before.text})
                        : formatted(translated("pages {1}-{2}: {3} {4} -> {5}"),
                                    {std::to_string(change.first), std::to_string(change.last), change.box,
                                     change.now.text, change.before.text}))
                << "\n";
        // An update that touched no box entries still gets a line saying so.
        if (report.changes.empty())
            out << "  " << translated("no page box changes back") << "\n";
        return;
    }
    try {
        // The target "-" is standard output, as the saved line below names it.
        writeOutput(earlier, target);
    } catch (const std::exception& failure) {
        return report.fail(kSaveError,
                           formatted(translated("cannot save {1}: {2}"), {target, failure.what()}));
    }
    report.saved = target;
    out << formatted(translated("{1}: kalvet-host's last update removed ({2})"), {input, sizes}) << "\n"
        << "  "
        << formatted(translated("saved {1}, the file as it was before that update"),
                     {target == "-" ? translated("standard output") : target})
        << "\n";
}

// Unlike set's report, the exit code goes out as the report holds it.
Json reportJson(const UndoReport& report, bool dryRun) {
    Json json = {{"file", report.input}, {"dry_run", dryRun}};
    if (report.found) {
        json["update_bytes"] = report.updateBytes;
        json["earlier_bytes"] = report.earlierBytes;
        Json changes = Json::array();
        for (const BoxChange& change : report.changes)
            changes.push_back({{"pages", Json::array({change.first, change.last})},
                               {"box", change.box},
                               {"now", change.now.json},
                               {"before", change.before.json}});
        json["changes"] = std::move(changes);
    }
    json["saved"] = textOrNull(report.saved);
    json["error"] = textOrNull(report.error);
    json["exit"] = report.exitCode;
    return json;
}

} // namespace

int runUndo(const Options& options) {
    // The arguments after the first are the files to undo.
    const std::vector<std::string> inputs(options.arguments.begin() + 1, options.arguments.end());
    // The batch is sized by the number of files, so it can check up front that the output option
    // fits them.
    OutputBatch outputs(options.output, inputs.size());
    if (std::string error; !outputs.usable(error)) {
        tellError(error);
        return kSaveError;
    }
    // One opener serves every file, carrying the password options to each open.
    DocumentOpener opener(options.password, options.passwords);
    const BatchOutcome outcome = forEachFile<UndoReport>(
        options, inputs, outputs,
        [&](UndoReport& report, const std::string& requested, bool) {
            undoOne(options, opener, requested, report);
        },
        [&](const UndoReport& report) { return reportJson(report, options.dryRun); });
    // The number of files is passed so that several files with a failure can end as
    // kSomeFilesFailed, as the header says.
    return outcome.exitStatus(inputs.size());
}

} // namespace cli
