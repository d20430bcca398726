#include "CheckFile.h"

#include "host/core/Translation.h"

#include <algorithm>

namespace cli::checking {

using namespace host;

namespace {

int ruleIndex(Rule rule) {
    for (int i = 0; i < kRuleCount; ++i)
        if (kRuleInfo[i].rule == rule)
            return i;
    return 0;
}

Finding findingOf(int page, const BrokenRule& broken, const PageBoxEntries& entries) {
    Finding finding;
    finding.page = page;
    for (PageBox box : broken.boxes)
        finding.boxes.emplace_back(box, entries[box]);
    return finding;
}

// The finding of `broken` on `page`, as the report gives it: the bleed it leaves and the box settings
// that mend it, by the edges as the page is seen.
Finding pageFinding(int page, const BrokenRule& broken, const PageBoxEntries& entries,
                    const PageRuleSettings& pageSettings) {
    Finding finding = findingOf(page, broken, entries);
    if (broken.rule == Rule::bleedTooSmall) {
        finding.hasBleed = bleedAmounts(entries, finding.bleed);
        finding.bleed = seenEdges(finding.bleed, entries.rotate);
        finding.hasTrim =
            entries[PageBox::trim].state != RuleBox::State::missing && !entries[PageBox::trim].inherited;
    }
    finding.mend = mendOf(broken, entries, pageSettings);
    // set takes a margin by the edges as the page is seen.
    for (MendStep& step : finding.mend)
        if (step.kind == MendStep::Kind::margin)
            step.numbers = seenEdges(step.numbers, entries.rotate);
    return finding;
}

// Compares the trim sizes `sizes` of the pages that have one (`pages[sizedPages[s]]`): the common size
// goes into `result`, and each page of another size gets a trim-size-differs finding, marked in
// `warningOnPage`.
void compareTrimSizes(DocumentBackend& document, const std::vector<int>& pages,
                      const std::vector<PageSize>& sizes, const std::vector<int>& sizedPages,
                      double tolerance, FileCheck& result, std::vector<bool>& warningOnPage) {
    std::vector<bool> inCommon;
    result.hasCommonSize = commonTrimSize(sizes, tolerance, result.commonSize, inCommon);
    result.commonPages = static_cast<int>(std::count(inCommon.begin(), inCommon.end(), true));
    // A tie: the largest group of the other sizes is as large.
    std::vector<PageSize> others;
    for (size_t s = 0; s < sizes.size(); ++s)
        if (!inCommon[s])
            others.push_back(sizes[s]);
    PageSize next;
    std::vector<bool> inNext;
    result.commonSizeTied = commonTrimSize(others, tolerance, next, inNext) &&
                            std::count(inNext.begin(), inNext.end(), true) == result.commonPages;
    std::vector<Finding>& differs = result.findings[ruleIndex(Rule::trimSizeDiffers)];
    for (size_t s = 0; s < sizes.size(); ++s) {
        if (inCommon[s])
            continue;
        const size_t i = static_cast<size_t>(sizedPages[s]);
        Finding finding;
        finding.page = pages[i];
        finding.size = sizes[s];
        finding.turned = turnedSize(sizes[s], result.commonSize, tolerance);
        // The boxes the size comes from, read again for the pages that differ (most documents have few).
        try {
            const PageBoxEntries entries = pageBoxEntries(document, pages[i]);
            for (PageBox box : {PageBox::trim, PageBox::crop, PageBox::media})
                finding.boxes.emplace_back(box, entries[box]);
        } catch (const std::exception&) {
            // It was read a moment ago; its finding stands without its boxes.
        }
        differs.push_back(std::move(finding));
        warningOnPage[i] = true;
    }
}

} // namespace

FileCheck checkDocument(DocumentBackend& document, std::vector<int> pages, const CheckSettings& check) {
    FileCheck result;
    result.pageCount = document.pageCount();
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    result.pages = pages;
    PageRuleSettings settings;
    settings.tolerance = check.tolerance;
    settings.bleedAsked = check.bleedAsked;
    settings.bleed = EdgeLengths{check.bleed.left, check.bleed.bottom, check.bleed.right, check.bleed.top};
    // The trim sizes are compared once every page is read; a page's entries are kept only while it is.
    std::vector<PageSize> sizes;
    std::vector<int> sizedPages;
    std::vector<bool> errorOnPage(pages.size(), false), warningOnPage(pages.size(), false);
    for (size_t i = 0; i < pages.size(); ++i) {
        const int page = pages[i];
        PageBoxEntries entries;
        try {
            entries = pageBoxEntries(document, page);
        } catch (const std::exception& error) {
            result.unreadable.emplace_back(page, error.what());
            continue;
        }
        if (entries.rotate != 0)
            result.rotated.emplace_back(page, entries.rotate);
        // The bleed is asked for, and reported, by the edges as the page is seen.
        PageRuleSettings pageSettings = settings;
        pageSettings.bleed = fileEdges(settings.bleed, entries.rotate);
        for (const BrokenRule& broken : pageBreaks(entries, pageSettings)) {
            const bool warning = ruleInfo(broken.rule).severity == Severity::warning;
            (warning ? warningOnPage : errorOnPage)[i] = true;
            result.findings[ruleIndex(broken.rule)].push_back(
                pageFinding(page, broken, entries, pageSettings));
        }
        PageSize size;
        if (shownTrimSize(entries, size)) {
            sizes.push_back(size);
            sizedPages.push_back(static_cast<int>(i));
        } else {
            result.noTrimSize.push_back(page);
        }
    }
    compareTrimSizes(document, pages, sizes, sizedPages, check.tolerance, result, warningOnPage);
    for (size_t i = 0; i < pages.size(); ++i) {
        result.errorPages += errorOnPage[i] ? 1 : 0;
        result.warningPages += warningOnPage[i] && !errorOnPage[i] ? 1 : 0;
    }
    for (int r = 0; r < kRuleCount; ++r)
        if (!result.findings[r].empty())
            ++(kRuleInfo[r].severity == Severity::error ? result.rulesBroken : result.warningsGiven);
    return result;
}

bool fails(const FileCheck& result, bool strict) {
    return result.rulesBroken > 0 || (strict && result.warningsGiven > 0);
}

} // namespace cli::checking
