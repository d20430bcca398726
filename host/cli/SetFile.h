// The setting of boxes on one file, in files of one concern each: SetPage.cpp works out what the box
// settings make of one page's boxes and writes them, SetReport.cpp keeps and tells what changed, for
// people and as JSON; SetCommand.cpp opens, sets and saves each file given.
#pragma once

#include "host/parse/BoxSetting.h"
#include "BoxTable.h"
#include "FileBatch.h"
#include "JsonDocuments.h"

#include "host/core/BoxRules.h"
#include "host/core/DocumentBackend.h"

#include <ostream>
#include <string>
#include <vector>

namespace cli::setting {

constexpr int kBoxes = host::kPageBoxCount;

inline int at(host::PageBox box) {
    return static_cast<int>(box);
}

// One box of a run of consecutive pages that changes alike.
struct Change {
    int first, last; // pages, from 1
    host::PageBox box;
    std::string beforeText, afterText;
    Json beforeJson, afterJson;
    bool asRead =
        false; // the TrimBox written as a reader took it, which the report says in a line of its own
};

// Pages whose MediaBox or CropBox grew to hold a box set beyond it, or (`text` the size) whose TrimBox
// was written as a reader took it.
struct BoxRun {
    int first, last;
    host::PageBox box;
    std::string text;
};

struct SetReport : FileReport {
    bool ran = false;
    long pages = 0, changed = 0;
    std::vector<Change> changes;
    std::vector<BoxRun> grown, trimsKept;
    const char* saving = "none";
};

// What the box settings make of one page's boxes. False with the reason in `error` when a
// setting gives no box, a box it needs is malformed, or (without `force`) the result breaks
// nesting where the page did not. `trimKept` tells that the page's TrimBox, as a reader took it, was
// written as an entry of its own because the settings moved the box it defaulted to.
bool setPage(const host::PageBoxEntries& page, const std::vector<BoxSetting>& settings, bool force, int index,
             host::PageBoxEntries& result, bool (&grew)[kBoxes], bool& trimKept, std::string& error);
// Writes what changed of `result` against `page` to the document; the store leaves a box that holds
// the value already as it is.
void writePage(host::DocumentBackend& document, int index, const host::PageBoxEntries& page,
               const host::PageBoxEntries& result);
// Whether two entries are the same box. Numbers within a thousandth of a point are the same: the
// rounding of the program that wrote them (3 mm is 8.50394 pt, which a file may hold as 8.504), so that
// setting a box to what the file says already changes nothing.
bool sameEntry(const host::RuleBox& a, const host::RuleBox& b);

// Adds what page `index` (from 0) came to, `page` before and `result` after, to `report`'s runs of
// changes, of grown boxes and of TrimBoxes written as read, in `units` for people.
void addPage(SetReport& report, int index, const host::PageBoxEntries& page,
             const host::PageBoxEntries& result, const bool (&grew)[kBoxes], bool trimKept,
             const SizeUnits& units);
// The report for people: the file's pages, how many changed, and each run of changes.
void printReport(std::ostream& out, const SetReport& report, bool dryRun);
// One file's report as a JSON object (the schema is in SetCommand.h).
Json reportJson(const SetReport& report, bool dryRun);

} // namespace cli::setting
