/*
 * Crops one file. cropOne plans the target, opens the document through the session, and hands it
 * to a host window that a guard closes on every return. It then runs the plug-in's crop command
 * and counts what changed page by page with tallyPages. Permissions are checked by the store while
 * the command changes pages. Signatures and certification are weighed afterwards, and only when
 * some page was cropped, so a file that needs no change is never refused. The report text gathers
 * the box tables, the tally and the resizes before saveCrop writes the result into the group,
 * which --dry-run skips.
 */
#include "CropFile.h"

#include "BoxTable.h"
#include "DocumentOpener.h"
#include "host/parse/PageRange.h"
#include "Warnings.h"

#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"

#include <cstring>
#include <memory>

namespace cli::crop {

using host::formatted;
using host::translated;
using host::translatedPlural;

// Pages in shownBeforeChange, those the plug-in set a box on, count as cropped or already. Every
// other page is counted by its entry of the box: missing, inherited, no area, or other.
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
                // Both the CropBox and the MediaBox are compared with what was shown before, so a
                // page whose MediaBox alone moved still counts as cropped.
                const bool changed = !host::sameRect(crop, before->second.crop) ||
                                     !host::sameRect(now.media.rect, before->second.media);
                ++(changed ? tally.cropped : tally.already);
                if (changed)
                    tally.resized.push_back(Tally::Resize{page, before->second.crop, crop});
                // Only a crop to a box other than TrimBox can move the finished size: a page
                // without its own TrimBox lets a reader take the new CropBox as its finished size.
                if (changed && std::strcmp(boxName, "TrimBox") != 0 &&
                    backend.findBox(page, "TrimBox").source != host::BoxEntry::Source::own)
                    tally.trimMoved.push_back(page);
                if (host::resolvePageBox(backend, page, boxName).clipped)
                    tally.clipped.push_back(page);
                continue;
            }
            // An own entry that is malformed falls through to other, not to noArea.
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
            // A page whose boxes cannot be read back counts as other, and the tally goes on with
            // the next page.
            ++tally.other;
        }
    }
    return tally;
}

namespace {

// Runs the crop command of `kind` over the open `document`, with its progress shown; false, the file
// failed in `result`, when the plug-in raised an error (the file's permissions refusing the change, say)
// or offers no such command.
bool runCommand(Session& session, const CropKind& kind, host::HostDocument& document,
                const SaveRequest& saveRequest, Progress& progress, CropReport& result) {
    const std::string& input = result.input;
    const std::string cropping = formatted(translated("cropping {1}"), {input});
    // The callback captures progress and cropping by reference, which is why it is reset to
    // nullptr right after the command, before they go out of scope.
    document.onAcquire = [&progress, &cropping](int index, int pages) {
        progress.update(cropping, index, pages);
    };
    // Clearing the trace makes printTrace show only this command's calls.
    session.host.trace().clear();
    const bool ran = session.runCommand(kind.itemName, kind.popUpEntry);
    document.onAcquire = nullptr;
    progress.clear();
    session.printTrace();
    const std::string failure = session.lastFailure();
    // A permission refusal is tested first, then any other failure; the missing command is
    // reported only when the plug-in raised nothing.
    if (!failure.empty() && session.lastFailureCode() == host::HostError::permissionDenied) {
        result.fail(kRefused, formatted(translated("{1} is not cropped: {2}"),
                                        {input, croppingRefusal(document.backend->security(), saveRequest)}));
        return false;
    }
    if (!failure.empty()) {
        const std::string title = session.menuItemTitle(kind.itemName, kind.title);
        // lastAcquiredPage counts from 0 and is shown from 1; a negative value means no page was
        // reached, so the message names no page.
        result.fail(kDocumentError,
                    document.lastAcquiredPage >= 0
                        ? formatted(translated("{1}: \"{2}\" failed at page {3}: {4}; nothing was saved"),
                                    {input, title, std::to_string(document.lastAcquiredPage + 1), failure})
                        : formatted(translated("{1}: \"{2}\" failed: {3}; nothing was saved"),
                                    {input, title, failure}));
        return false;
    }
    if (!ran) {
        result.fail(kPluginError,
                    formatted(session.options.via == Via::button
                                  ? translated("the plug-in offers no \"{1}\" in its tool button's pop-up")
                                  : translated("the plug-in offers no \"{1}\" menu item"),
                              {kind.title}));
        return false;
    }
    return true;
}

// The plug-in crops as it always has; the user is told where that moved the finished size.
void warnOfMovedFinishedSizes(const CropKind& kind, CropReport& result) {
    const Tally& tally = result.tally;
    if (tally.trimMoved.empty())
        return;
    // One warning covers every moved page, in the singular or plural form chosen by how many there
    // are.
    result.warn({formatted(
        translatedPlural(NP_("{1}: no TrimBox of its own, so a reader now takes the {2} it was cropped to "
                             "as its finished size; to name the finished size, set the TrimBox first "
                             "(kalvet-host set trim=WIDTHxHEIGHT@bleed)",
                             "{1}: no TrimBox of their own, so a reader now takes the {2} they were "
                             "cropped to as their finished size; to name the finished size, set the "
                             "TrimBox first (kalvet-host set trim=WIDTHxHEIGHT@bleed)"),
                         static_cast<long>(tally.trimMoved.size())),
        {pagesText(tally.trimMoved), kind.boxName})});
}

// Why the cropped `document` may not be saved (its signatures or certification), or "" when it may.
// Permissions were checked by the store as the pages changed.
std::string saveRefusal(host::HostDocument& document, const SaveRequest& saveRequest) {
    // The refusal from permissions wins; the reason from decideSave is used only when
    // croppingRefusal has none.
    std::string refusal = croppingRefusal(document.backend->security(), saveRequest);
    const SaveDecision planned = decideSave(document.backend->security(), saveRequest);
    if (refusal.empty() && planned.refused)
        refusal = planned.reason;
    return refusal;
}

// Every page's boxes, under `title` ("FILE before:", "FILE after:").
void printBoxTables(std::ostream& out, const std::string& title, host::HostDocument& document,
                    const SizeUnits& units) {
    out << title << "\n";
    printBoxTable(out, *document.backend, units, everyPage(*document.backend), true);
}

} // namespace

void cropOne(Session& session, const CropKind& kind, const std::string& requested, bool lastFile,
             CropReport& result, host::ReplacingGroup& group) {
    const Options& options = session.options;
    const std::string& input = result.input;
    Progress progress(options.quiet);
    std::string target;
    // When no target can be planned, the file ends here, before it is opened.
    if (!result.planTarget(options, requested, target))
        return;
    progress.step(formatted(translated("opening {1}"), {input}));
    std::string openError;
    std::unique_ptr<host::DocumentBackend> backend = session.open(input, &openError);
    // An open that fails leaves no window to close and marks the file as a document error.
    if (!backend) {
        result.error = openError;
        result.exitCode = kDocumentError;
        return;
    }
    // What the file allows (its permissions, signatures and certification) is weighed once the command
    // has shown which pages it changes: a file that would not change is not refused.
    const SaveRequest saveRequest{options.full, options.breakSignatures};
    progress.clear();
    result.warn(documentWarnings(*backend, {kind.boxName}));
    // This must come before the backend is moved into the window, which takes ownership of it.
    if (lastFile)
        leaveLastDocument(options, *backend);
    host::HostWindow* window = session.host.openDocument(std::move(backend), input);
    host::HostDocument& document = *window->document;
    // The guard closes the window on every return below, including the early ones after a failed
    // command or a refusal.
    struct Close {
        Session& session;
        host::HostWindow* window;
        ~Close() { session.host.closeWindow(window); }
    } close{session, window};

    if (options.boxTables)
        printBoxTables(result.text, formatted(translated("{1} before:"), {input}), document, session.units);
    if (!runCommand(session, kind, document, saveRequest, progress, result))
        return;
    result.ran = true;
    result.tally = tallyPages(document, kind.boxName);
    warnOfMovedFinishedSizes(kind, result);
    if (options.boxTables)
        printBoxTables(result.text, formatted(translated("{1} after:"), {input}), document, session.units);
    // The refusal is weighed only when a page actually changed.
    if (result.tally.cropped > 0) {
        const std::string refusal = saveRefusal(document, saveRequest);
        if (!refusal.empty())
            return result.fail(kRefused, formatted(translated("{1} is not cropped: {2}"), {input, refusal}));
    }
    printTally(result.text, input, result.tally, kind, options.dryRun);
    // Resizes are listed in a dry run or with --sizes.
    if (options.dryRun || options.sizes)
        printResizes(result.text, result.tally, session.units);
    // A dry run never saves, so saving keeps its default "none" and saved stays empty.
    if (!options.dryRun)
        saveCrop(session, document, saveRequest, target, result, group, progress);
}

} // namespace cli::crop
