// The crop of one file, in files of one concern each: CropOne.cpp plans it and runs the plug-in's command
// over the document, CropSave.cpp saves the result, CropReport.cpp tells what the crop did, for people
// and as JSON; CropCommand.cpp runs it over each file given.
#pragma once

#include "FileBatch.h"
#include "JsonDocuments.h"
#include "Progress.h"
#include "SavePolicy.h"
#include "Session.h"

#include "host/pdf/ReplacingFile.h"
#include "plugin/CommandList.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace cli::crop {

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
             CropReport& result, host::ReplacingGroup& group);

// Looks at every page after the command: a page the plug-in set a box on is cropped when what a reader
// sees of it (its CropBox and MediaBox as the host reports them) changed, and at its box already when it
// did not; a page it left alone is counted by what its entry of the box is.
Tally tallyPages(host::HostDocument& document, const char* boxName);

// Saves the cropped `document` to `target` as `saveRequest` asks, or with no page changed an unchanged
// copy of the input; the file fails in `result` when it cannot be saved.
void saveCrop(Session& session, host::HostDocument& document, const SaveRequest& saveRequest,
              const std::string& target, CropReport& result, host::ReplacingGroup& group, Progress& progress);
// What became of a file whose result waited in the group: it replaced its target (`error` is empty), and
// its report ends with the saved line, or it did not, and the file failed as any save that failed does.
void settle(CropReport& result, const std::string& error);

// "{1} page" or "{1} pages" for `n`, in the user's language.
std::string count(long n, const char* one, const char* many);
// The summary line of one file: its pages, how many were cropped, and why the others were left alone.
void printTally(std::ostream& out, const std::string& file, const Tally& tally, const CropKind& kind,
                bool dryRun);
// One line for each run of consecutive cropped pages that go from one size to another:
// "  pages 3-9: 215.9 x 279.4 mm -> 210 x 297 mm". Sizes as shown (the CropBox), rounded for people.
void printResizes(std::ostream& out, const Tally& tally, const SizeUnits& units);
// Says so in `notices` when the full rewrite at `target` is more than half again as large as `input`:
// MuPDF 1.21 writes every object on its own, none in object streams, so a file that packed its objects
// into compressed streams grows.
void fullRewriteGrowth(const std::string& input, const std::string& target,
                       std::vector<std::string>& notices);
// One file's report as a JSON object (the schema is in CropCommand.h).
Json reportJson(const CropReport& report, const CropKind& kind, bool dryRun);

} // namespace cli::crop
