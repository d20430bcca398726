#include "CheckCommand.h"

#include "ReadEachFile.h"
#include "host/core/BoxRules.h"
#include "host/core/Translation.h"

#include <algorithm>
#include <cstdio>

namespace cli {

using namespace host;

namespace {

// One page that breaks a rule, with what the report says of it.
struct Finding {
    int page = 0; // from 0
    std::vector<std::pair<PageBox, RuleBox>> boxes;
    PageSize size;         // trim-size-differs: the page's trim size as seen
    bool turned = false;   // trim-size-differs: the common size turned by a quarter
    bool hasBleed = false; // bleed-too-small: the page has both boxes, and `bleed` holds what they leave
    EdgeLengths bleed;
};

// What the check of one file found.
struct FileCheck {
    int pageCount = 0;
    std::vector<int> pages; // the pages checked, from 0, in order, each once
    std::vector<Finding> findings[kRuleCount];
    std::vector<std::pair<int, std::string>> unreadable; // page, why
    std::vector<std::pair<int, int>> rotated;            // page, degrees
    bool hasCommonSize = false;
    PageSize commonSize;
    bool commonSizeTied = false; // as many pages have another size: commonSize is the first met
    long commonSizePages = 0;
    int errorPages = 0, warningPages = 0;
    int rulesBroken = 0, warningsGiven = 0;
};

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
        for (const BrokenRule& broken : pageBreaks(entries, settings)) {
            Finding finding = findingOf(page, broken, entries);
            if (broken.rule == Rule::bleedTooSmall)
                finding.hasBleed = bleedAmounts(entries, finding.bleed);
            const bool warning = ruleInfo(broken.rule).severity == Severity::warning;
            (warning ? warningOnPage : errorOnPage)[i] = true;
            result.findings[ruleIndex(broken.rule)].push_back(std::move(finding));
        }
        PageSize size;
        if (shownTrimSize(entries, size)) {
            sizes.push_back(size);
            sizedPages.push_back(static_cast<int>(i));
        }
    }
    std::vector<bool> inCommon;
    result.hasCommonSize = commonTrimSize(sizes, check.tolerance, result.commonSize, inCommon);
    // A tie: the largest group of the other sizes is as large.
    std::vector<PageSize> others;
    for (size_t s = 0; s < sizes.size(); ++s)
        if (inCommon[s])
            ++result.commonSizePages;
        else
            others.push_back(sizes[s]);
    PageSize next;
    std::vector<bool> inNext;
    result.commonSizeTied = commonTrimSize(others, check.tolerance, next, inNext) &&
                            std::count(inNext.begin(), inNext.end(), true) == result.commonSizePages;
    std::vector<Finding>& differs = result.findings[ruleIndex(Rule::trimSizeDiffers)];
    for (size_t s = 0; s < sizes.size(); ++s) {
        if (inCommon[s])
            continue;
        const size_t i = static_cast<size_t>(sizedPages[s]);
        Finding finding;
        finding.page = pages[i];
        finding.size = sizes[s];
        finding.turned = turnedSize(sizes[s], result.commonSize, check.tolerance);
        // The boxes the size comes from, read again for the pages that differ (most documents have few).
        try {
            const PageBoxEntries entries = pageBoxEntries(document, pages[i]);
            for (PageBox box : {PageBox::trim, PageBox::crop, PageBox::media})
                finding.boxes.emplace_back(box, entries[box]);
        } catch (const std::exception&) {
            // It was read a moment ago; its finding stands without its boxes.
        }
        differs.push_back(std::move(finding));
        errorOnPage[i] = true;
    }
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

std::string sizeOf(const PageSize& size, const SizeUnits& units) {
    return sizeText(size.width, units) + " x " + sizeText(size.height, units) + " " + units.name;
}

std::string lengthOf(double points, const SizeUnits& units) {
    return sizeText(points, units) + " " + units.name;
}

// The bleed asked for, as people read it: "3 mm", or "3, 3, 3, 5 mm" per edge.
std::string bleedText(const EdgeLengthsOption& bleed, const SizeUnits& units) {
    if (bleed.left == bleed.bottom && bleed.left == bleed.right && bleed.left == bleed.top)
        return lengthOf(bleed.left, units);
    return sizeText(bleed.left, units) + ", " + sizeText(bleed.bottom, units) + ", " +
           sizeText(bleed.right, units) + ", " + sizeText(bleed.top, units) + " " + units.name;
}

// The pages of `findings`, with what sets them apart for the rule that has something to add.
std::string findingsText(Rule rule, const std::vector<Finding>& findings, const SizeUnits& units) {
    if (rule == Rule::trimSizeDiffers) {
        // The pages of each size, the sizes in the order their first pages come:
        // "pages 9-10, 12 (297 x 210 mm, turned); page 14 (148 x 210 mm)".
        std::vector<std::pair<std::string, std::vector<int>>> groups;
        for (const Finding& finding : findings) {
            const std::string size = sizeOf(finding.size, units);
            const std::string shown = finding.turned ? formatted(translated("{1}, turned"), {size}) : size;
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const auto& candidate) { return candidate.first == shown; });
            if (group == groups.end())
                group = groups.insert(groups.end(), {shown, {}});
            group->second.push_back(finding.page);
        }
        std::string text;
        for (const auto& [size, pages] : groups)
            text += (text.empty() ? "" : "; ") + pagesText(pages) + " (" + size + ")";
        return text;
    }
    std::vector<int> pages;
    for (const Finding& finding : findings)
        pages.push_back(finding.page);
    std::string text = pagesText(pages);
    if (rule == Rule::bleedTooSmall) {
        double least = 0;
        bool first = true;
        for (const Finding& finding : findings) {
            const EdgeLengths& b = finding.bleed;
            const double smallest =
                finding.hasBleed ? std::min(std::min(b.left, b.bottom), std::min(b.right, b.top)) : 0;
            least = first ? smallest : std::min(least, smallest);
            first = false;
        }
        text += " " + formatted(translated("(the least {1})"), {lengthOf(least, units)});
    }
    return text;
}

// The report of one file for people.
void printReport(std::ostream& out, const std::string& path, const FileCheck& result, const Options& options,
                 const SizeUnits& units) {
    const CheckSettings& check = options.check;
    const long checked = static_cast<long>(result.pages.size());
    out << path << ": ";
    if (!result.unreadable.empty()) {
        const long unreadable = static_cast<long>(result.unreadable.size());
        out << translated("not checked whole") << ": "
            << formatted(translatedPlural("{1} of {2} page cannot be read", "{1} of {2} pages cannot be read",
                                          checked),
                         {std::to_string(unreadable), std::to_string(checked)});
        if (result.rulesBroken > 0)
            out << ", "
                << formatted(translatedPlural("{1} rule broken", "{1} rules broken", result.rulesBroken),
                             {std::to_string(result.rulesBroken)});
    } else if (fails(result, check.strict)) {
        if (result.rulesBroken > 0)
            out << translated("fails") << ": "
                << formatted(translatedPlural("{1} rule broken", "{1} rules broken", result.rulesBroken),
                             {std::to_string(result.rulesBroken)})
                << formatted(translatedPlural(" on {1} of {2} page", " on {1} of {2} pages", checked),
                             {std::to_string(result.errorPages), std::to_string(checked)});
        else
            out << translated("fails (--strict)") << ": "
                << formatted(translatedPlural("{1} warning", "{1} warnings", result.warningsGiven),
                             {std::to_string(result.warningsGiven)})
                << formatted(translatedPlural(" on {1} of {2} page", " on {1} of {2} pages", checked),
                             {std::to_string(result.warningPages), std::to_string(checked)});
    } else {
        out << (result.warningsGiven > 0 ? translated("passes with warnings") : translated("passes")) << ": "
            << formatted(translatedPlural("{1} page", "{1} pages", checked), {std::to_string(checked)});
    }
    if (result.hasCommonSize && result.commonSizeTied)
        out << formatted(translated(", trim size {1} on {2} of {3} pages (another size on as many)"),
                         {sizeOf(result.commonSize, units), std::to_string(result.commonSizePages),
                          std::to_string(checked)});
    else if (result.hasCommonSize)
        out << formatted(result.findings[ruleIndex(Rule::trimSizeDiffers)].empty()
                             ? translated(", trim size {1}")
                             : translated(", trim size {1} on most pages"),
                         {sizeOf(result.commonSize, units)});
    out << "\n";
    for (int r = 0; r < kRuleCount; ++r) {
        const std::vector<Finding>& findings = result.findings[r];
        if (findings.empty())
            continue;
        const RuleInfo& info = kRuleInfo[r];
        std::string title = translated(info.title);
        if (info.rule == Rule::bleedTooSmall)
            title = formatted(translated("bleed under {1}"), {bleedText(check.bleed, units)});
        out << "  " << (info.severity == Severity::warning ? translated("warning: ") : "") << title << ": "
            << findingsText(info.rule, findings, units) << "\n";
    }
    if (!result.rotated.empty()) {
        // "rotated (sizes as seen): pages 3, 5 by 90°; page 8 by 270°"
        std::string text;
        for (int degrees : {90, 180, 270}) {
            std::vector<int> pages;
            for (const auto& [page, rotate] : result.rotated)
                if (rotate == degrees)
                    pages.push_back(page);
            if (!pages.empty())
                text += (text.empty() ? "" : "; ") +
                        formatted(translated("{1} by {2}°"), {pagesText(pages), std::to_string(degrees)});
        }
        out << "  " << translated("rotated (sizes as the page is seen)") << ": " << text << "\n";
    }
    for (const auto& unreadable : result.unreadable)
        out << "  " << unreadable.second << "\n";
}

std::string boxJson(const RuleBox& box) {
    if (box.state == RuleBox::State::missing)
        return "{\"entry\": \"missing\"}";
    std::string json = std::string("{\"entry\": ") + (box.inherited ? "\"inherited\"" : "\"own\"");
    if (box.state == RuleBox::State::malformed)
        return json + ", \"malformed\": " + jsonString(box.problem) + "}";
    return json +
           ", \"numbers\": " + numbersJson(box.rect.left, box.rect.bottom, box.rect.right, box.rect.top) +
           "}";
}

void printJson(std::ostream& out, const std::string& path, const FileCheck& result, const Options& options,
               const SizeUnits& units) {
    const CheckSettings& check = options.check;
    const char* verdict = !result.unreadable.empty()    ? "error"
                          : fails(result, check.strict) ? "fail"
                          : result.warningsGiven > 0    ? "warn"
                                                        : "pass";
    out << "{\"file\": " << jsonString(path) << ", \"verdict\": \"" << verdict
        << "\", \"pages\": " << result.pageCount << ", \"checked\": " << result.pages.size()
        << ", \"units\": \"" << units.name
        << "\", \"tolerance\": " << numberText(check.tolerance / units.points) << ", \"bleed\": "
        << (check.bleedAsked ? numbersJson(check.bleed.left / units.points, check.bleed.bottom / units.points,
                                           check.bleed.right / units.points, check.bleed.top / units.points)
                             : std::string("null"))
        << ", \"trim_size\": ";
    if (result.hasCommonSize)
        out << "{\"width\": " << numberText(result.commonSize.width / units.points)
            << ", \"height\": " << numberText(result.commonSize.height / units.points) << "}";
    else
        out << "null";
    out << ", \"rotated\": [";
    for (size_t i = 0; i < result.rotated.size(); ++i)
        out << (i == 0 ? "" : ", ") << "{\"page\": " << result.rotated[i].first + 1
            << ", \"rotate\": " << result.rotated[i].second << "}";
    out << "], \"rules\": [";
    bool firstRule = true;
    for (int r = 0; r < kRuleCount; ++r) {
        const std::vector<Finding>& findings = result.findings[r];
        if (findings.empty())
            continue;
        const RuleInfo& info = kRuleInfo[r];
        out << (firstRule ? "\n  " : ",\n  ") << "{\"rule\": \"" << info.name << "\", \"severity\": \""
            << (info.severity == Severity::error ? "error" : "warning")
            << "\", \"title\": " << jsonString(translated(info.title)) << ", \"pages\": [";
        firstRule = false;
        for (size_t i = 0; i < findings.size(); ++i)
            out << (i == 0 ? "" : ", ") << findings[i].page + 1;
        out << "], \"findings\": [";
        for (size_t i = 0; i < findings.size(); ++i) {
            const Finding& finding = findings[i];
            out << (i == 0 ? "\n    " : ",\n    ") << "{\"page\": " << finding.page + 1 << ", \"boxes\": {";
            for (size_t b = 0; b < finding.boxes.size(); ++b)
                out << (b == 0 ? "" : ", ") << "\"" << pageBoxName(finding.boxes[b].first)
                    << "\": " << boxJson(finding.boxes[b].second);
            out << "}";
            if (info.rule == Rule::trimSizeDiffers)
                out << ", \"width\": " << numberText(finding.size.width / units.points)
                    << ", \"height\": " << numberText(finding.size.height / units.points)
                    << ", \"turned\": " << (finding.turned ? "true" : "false");
            if (info.rule == Rule::bleedTooSmall)
                out << ", \"bleed\": "
                    << (finding.hasBleed ? numbersJson(finding.bleed.left / units.points,
                                                       finding.bleed.bottom / units.points,
                                                       finding.bleed.right / units.points,
                                                       finding.bleed.top / units.points)
                                         : std::string("null"));
            out << "}";
        }
        out << "]}";
    }
    out << (firstRule ? "" : "\n") << "], \"unreadable\": [";
    for (size_t i = 0; i < result.unreadable.size(); ++i)
        out << (i == 0 ? "" : ", ") << "{\"page\": " << result.unreadable[i].first + 1
            << ", \"error\": " << jsonString(result.unreadable[i].second) << "}";
    out << "]}";
}

} // namespace

int runCheck(const Options& options) {
    const SizeUnits units = sizeUnitsOfOption(options.units);
    int broke = 0;
    const int failed = readEachFile(options, [&](const std::string& path, DocumentBackend& document,
                                                 const std::vector<int>& pages, bool) {
        const FileCheck result = checkDocument(document, pages, options.check);
        if (options.json)
            printJson(data(), path, result, options, units);
        else
            printReport(data(), path, result, options, units);
        if (!quietRun())
            tellWarnings(path, document.notices());
        // A page that cannot be read fails the file, as it fails boxes and crop; the others are checked.
        if (!result.unreadable.empty()) {
            const long unreadable = static_cast<long>(result.unreadable.size());
            tellError(formatted(
                translatedPlural("{1}: {2} page cannot be read", "{1}: {2} pages cannot be read", unreadable),
                {path, std::to_string(unreadable)}));
            return false;
        }
        if (fails(result, options.check.strict))
            ++broke;
        return true;
    });
    if (failed > 0)
        return readExitStatus(failed, options.arguments.size() - 1);
    return broke > 0 ? kCheckFailed : kOk;
}

} // namespace cli
