// The check of one file's boxes, in files of one concern each: CheckDocument.cpp holds each page to the
// rules of host/core/BoxRules.h and compares the trim sizes, CheckReport.cpp tells what it found, for
// people and as JSON; CheckCommand.cpp runs it over each file given.
#pragma once

#include "BoxTable.h"
#include "JsonDocuments.h"
#include "Options.h"

#include "host/core/BoxRules.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace cli::checking {

// One page that breaks a rule, with what the report says of it.
struct Finding {
    int page = 0; // from 0
    std::vector<std::pair<host::PageBox, host::RuleBox>> boxes;
    host::PageSize size;   // trim-size-differs: the page's trim size as seen
    bool turned = false;   // trim-size-differs: the common size turned by a quarter
    bool hasBleed = false; // bleed-too-small: the page has both boxes, and `bleed` holds what they leave
    bool hasTrim = true;   // bleed-too-small: the page has a TrimBox of its own to measure from
    host::EdgeLengths bleed;
    std::vector<host::MendStep> mend; // the box settings of `set` that mend it; empty for none known
};

// What the check of one file found.
struct FileCheck {
    int pageCount = 0;
    std::vector<int> pages; // the pages checked, from 0, in order, each once
    std::vector<Finding> findings[host::kRuleCount];
    std::vector<std::pair<int, std::string>> unreadable; // page, why
    std::vector<std::pair<int, int>> rotated;            // page, degrees
    bool hasCommonSize = false;
    host::PageSize commonSize;
    int commonPages = 0;         // the pages of the common trim size
    std::vector<int> noTrimSize; // the pages without a TrimBox of their own (or with a malformed one)
    bool commonSizeTied = false; // as many pages have another size: commonSize is the first met
    int errorPages = 0, warningPages = 0;
    int rulesBroken = 0, warningsGiven = 0;
};

// Checks `pages` (from 0, in any order, a page given twice checked once) of `document` as `check` asks.
FileCheck checkDocument(host::DocumentBackend& document, std::vector<int> pages, const CheckSettings& check);
// Whether the file fails: a rule broken, or with `strict` a warning given.
bool fails(const FileCheck& result, bool strict);

// The report of one file for people.
void printReport(std::ostream& out, const std::string& path, const FileCheck& result, const Options& options,
                 const SizeUnits& units);
// The report of one file as a JSON object (the schema is in the manual page).
Json reportJson(const std::string& path, const FileCheck& result, const Options& options,
                const SizeUnits& units);

} // namespace cli::checking
