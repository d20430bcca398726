#include "CheckFile.h"

#include "host/parse/PageRange.h"

#include "host/core/Translation.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

namespace cli::checking {

using namespace host;

namespace {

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

// A box of a finding as the report names it: "TrimBox [20 20 580 780]" as the file holds it (in points),
// "no BleedBox", "TrimBox malformed: 3 elements, not 4"; "on the page tree" for an entry above the page.
std::string boxText(PageBox box, const RuleBox& entry) {
    const std::string name = pageBoxName(box);
    if (entry.state == RuleBox::State::missing)
        return formatted(translated("no {1}"), {name});
    const std::string text =
        entry.state == RuleBox::State::malformed
            ? formatted(translated("{1} malformed: {2}"), {name, entry.problem})
            : name + " " + numbersText(entry.rect.left, entry.rect.bottom, entry.rect.right, entry.rect.top);
    return entry.inherited ? formatted(translated("{1} on the page tree"), {text}) : text;
}

// What a finding of `rule` adds to its page in the report: the boxes that break it, or "" where the
// title says all.
std::string detailOf(Rule rule, const Finding& finding) {
    switch (rule) {
    case Rule::malformedBox:
    case Rule::emptyBox:
    case Rule::inheritedBox:
    case Rule::trimOutsideBleed:
    case Rule::artOutsideBleed:
    case Rule::outsideCrop:
    case Rule::beyondMedia:
    case Rule::bleedBeyondMedia: {
        std::string text;
        for (const auto& [box, entry] : finding.boxes)
            text += (text.empty() ? "" : ", ") + boxText(box, entry);
        return text;
    }
    default:
        return std::string();
    }
}

// "pages 3-5 (TrimBox [..], BleedBox [..]); page 7 (..)": the pages of each detail, the details in
// the order their first pages come.
std::string groupedText(const std::vector<std::pair<std::string, int>>& details) {
    // Found by a map: on a large file every page may have boxes of its own.
    std::vector<std::pair<std::string, std::vector<int>>> groups;
    std::map<std::string, size_t> groupOf;
    for (const auto& [detail, page] : details) {
        const auto found = groupOf.emplace(detail, groups.size());
        if (found.second)
            groups.push_back({detail, {}});
        groups[found.first->second].second.push_back(page);
    }
    std::string text;
    for (const auto& [detail, pages] : groups)
        text += (text.empty() ? "" : "; ") + pagesText(pages) + (detail.empty() ? "" : " (" + detail + ")");
    return text;
}

// The pages of `findings`, with what sets them apart.
std::string findingsText(Rule rule, const std::vector<Finding>& findings, const SizeUnits& units) {
    std::vector<std::pair<std::string, int>> details;
    if (rule == Rule::trimSizeDiffers) {
        // "pages 9-10, 12 (297 x 210 mm, turned); page 14 (148 x 210 mm)".
        for (const Finding& finding : findings) {
            const std::string size = sizeOf(finding.size, units);
            details.emplace_back(finding.turned ? formatted(translated("{1}, turned"), {size}) : size,
                                 finding.page);
        }
        return groupedText(details);
    }
    if (rule == Rule::bleedTooSmall) {
        // The pages whose bleed falls short with the least of them, then those whose TrimBox reaches
        // outside the BleedBox, and those with no BleedBox or no TrimBox to measure from:
        // "pages 15-16 (the least 1.76 mm); page 4 (TrimBox outside the BleedBox); page 10 (no BleedBox)".
        auto smallest = [](const EdgeLengths& b) {
            return std::min(std::min(b.left, b.bottom), std::min(b.right, b.top));
        };
        bool measured = false;
        double least = 0;
        for (const Finding& finding : findings)
            if (finding.hasBleed && smallest(finding.bleed) >= 0) {
                least = measured ? std::min(least, smallest(finding.bleed)) : smallest(finding.bleed);
                measured = true;
            }
        const std::string leastText = formatted(translated("the least {1}"), {lengthOf(least, units)});
        for (const Finding& finding : findings)
            details.emplace_back(!finding.hasTrim    ? formatted(translated("no {1}"), {"TrimBox"})
                                 : !finding.hasBleed ? formatted(translated("no {1}"), {"BleedBox"})
                                 : smallest(finding.bleed) < 0
                                     ? std::string(translated(ruleInfo(Rule::trimOutsideBleed).title))
                                     : leastText,
                                 finding.page);
        return groupedText(details);
    }
    for (const Finding& finding : findings)
        details.emplace_back(detailOf(rule, finding), finding.page);
    return groupedText(details);
}

// A length of a box setting, in `units` with a decimal point whatever the language: "3", "3.5278".
std::string settingNumber(double value) {
    char text[512]; // room for any double in fixed notation
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string number = text;
    number.erase(number.find_last_not_of('0') + 1);
    if (!number.empty() && number.back() == '.')
        number.pop_back();
    return number == "-0" ? "0" : number;
}

const char* const kSettingNames[kPageBoxCount] = {"media", "crop", "bleed", "trim", "art"};

// The settings of a mend as `set` reads them: "trim=crop bleed=trim+3mm". Margins are written in
// `units`, rectangles in points, each with its unit.
std::string mendText(const std::vector<MendStep>& mend, const SizeUnits& units) {
    std::string text;
    for (const MendStep& step : mend) {
        std::string setting = std::string(kSettingNames[static_cast<int>(step.box)]) + "=";
        const EdgeLengths& n = step.numbers;
        switch (step.kind) {
        case MendStep::Kind::none:
            setting += "none";
            break;
        case MendStep::Kind::otherBox:
            setting += kSettingNames[static_cast<int>(step.from)];
            break;
        case MendStep::Kind::margin: {
            const std::string l = settingNumber(n.left / units.points),
                              b = settingNumber(n.bottom / units.points),
                              r = settingNumber(n.right / units.points),
                              t = settingNumber(n.top / units.points);
            setting += std::string(kSettingNames[static_cast<int>(step.from)]) + "+" +
                       (l == b && l == r && l == t ? l : l + "," + b + "," + r + "," + t) + units.name;
            break;
        }
        case MendStep::Kind::rectangle:
            setting += settingNumber(n.left) + "," + settingNumber(n.bottom) + "," + settingNumber(n.right) +
                       "," + settingNumber(n.top) + "pt";
            break;
        }
        text += (text.empty() ? "" : " ") + setting;
    }
    return text;
}

// `given` as a shell takes it and kalvet-host reads it as a file: as it is when it holds only plain
// characters, else in single quotes; "./" before a name that starts with a dash or holds "=".
std::string shellWord(const std::string& given) {
    // A name that starts with a dash would be read as an option, one like trim=a.pdf as a box setting.
    const bool misread =
        !given.empty() && (given[0] == '-' || (given[0] != '/' && given.find('=') != std::string::npos));
    const std::string path = misread ? "./" + given : given;
    const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_./-+,:@%=", c) != nullptr;
    });
    if (plain)
        return path;
    std::string quoted = "'";
    for (char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The commands that mend the findings of a rule, one for each mend with its pages:
// "kalvet-host set bleed=trim+3mm --pages=15-16 --in-place my.pdf".
std::vector<std::string> mendCommands(const std::vector<Finding>& findings, const std::string& path,
                                      int pageCount, const SizeUnits& units) {
    std::vector<std::pair<std::string, std::vector<int>>> mends;
    std::map<std::string, size_t> mendAt;
    for (const Finding& finding : findings) {
        if (finding.mend.empty())
            continue;
        const std::string text = mendText(finding.mend, units);
        const auto found = mendAt.emplace(text, mends.size());
        if (found.second)
            mends.push_back({text, {}});
        mends[found.first->second].second.push_back(finding.page);
    }
    std::vector<std::string> commands;
    for (const auto& [settings, pages] : mends) {
        std::string range = rangesText(pages);
        range.erase(std::remove(range.begin(), range.end(), ' '), range.end());
        const bool everyPage = static_cast<int>(pages.size()) == pageCount;
        commands.push_back("kalvet-host set " + settings + (everyPage ? "" : " --pages=" + range) +
                           " --in-place " + shellWord(path));
    }
    return commands;
}

// The headline of a checked file: its verdict, how many pages broke rules or gave warnings, and the
// trim size.
void printHeadline(std::ostream& out, const FileCheck& result, const Options& options,
                   const SizeUnits& units) {
    const CheckSettings& check = options.check;
    const long checked = static_cast<long>(result.pages.size());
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
    // The trim size of the pages that have one; a page without a TrimBox of its own has none.
    if (result.hasCommonSize && result.commonPages == checked)
        out << formatted(translated(", trim size {1}"), {sizeOf(result.commonSize, units)});
    else if (result.hasCommonSize && result.commonSizeTied)
        out << formatted(
            translated(", trim size {1} on {2} of {3} pages (another size on as many)"),
            {sizeOf(result.commonSize, units), std::to_string(result.commonPages), std::to_string(checked)});
    else if (result.hasCommonSize)
        out << formatted(
            translatedPlural(", trim size {1} on {2} of {3} page", ", trim size {1} on {2} of {3} pages",
                             checked),
            {sizeOf(result.commonSize, units), std::to_string(result.commonPages), std::to_string(checked)});
    else if (static_cast<long>(result.unreadable.size()) < checked)
        out << translated(", no trim size: no page has a TrimBox of its own");
    out << "\n";
}

// "rotated (sizes as seen): pages 3, 5 by 90°; page 8 by 270°"
std::string rotatedText(const std::vector<std::pair<int, int>>& rotated) {
    std::string text;
    for (int degrees : {90, 180, 270}) {
        std::vector<int> pages;
        for (const auto& [page, rotate] : rotated)
            if (rotate == degrees)
                pages.push_back(page);
        if (!pages.empty())
            text += (text.empty() ? "" : "; ") +
                    formatted(translated("{1} by {2}°"), {pagesText(pages), std::to_string(degrees)});
    }
    return text;
}

// A box entry as a finding names it: "own" or "inherited" with its numbers, "malformed" with why, or
// "missing".
Json boxJson(const RuleBox& box) {
    if (box.state == RuleBox::State::missing)
        return {{"entry", "missing"}};
    Json json = {{"entry", box.inherited ? "inherited" : "own"}};
    if (box.state == RuleBox::State::malformed)
        json["malformed"] = box.problem;
    else
        json["numbers"] = boxNumbers(box.rect.left, box.rect.bottom, box.rect.right, box.rect.top);
    return json;
}

// A bleed on each edge in `units` (host::EdgeLengths or EdgeLengthsOption), or null without one.
template <typename Edges> Json bleedJson(bool has, const Edges& bleed, const SizeUnits& units) {
    if (!has)
        return nullptr;
    return boxNumbers(bleed.left / units.points, bleed.bottom / units.points, bleed.right / units.points,
                      bleed.top / units.points);
}

// One finding of the rule `rule` on its page.
Json findingJson(Rule rule, const Finding& finding, const SizeUnits& units) {
    Json boxes = Json::object();
    for (const auto& [box, entry] : finding.boxes)
        boxes[pageBoxName(box)] = boxJson(entry);
    Json json = {{"page", finding.page + 1}, {"boxes", std::move(boxes)}};
    if (rule == Rule::trimSizeDiffers) {
        json["width"] = finding.size.width / units.points;
        json["height"] = finding.size.height / units.points;
        json["turned"] = finding.turned;
    }
    if (rule == Rule::bleedTooSmall)
        json["bleed"] = bleedJson(finding.hasBleed, finding.bleed, units);
    json["mend"] = finding.mend.empty() ? Json() : Json(mendText(finding.mend, units));
    return json;
}

// The rules broken, in the order of kRuleInfo, each with its findings.
Json rulesJson(const FileCheck& result, const SizeUnits& units) {
    Json rules = Json::array();
    for (int r = 0; r < kRuleCount; ++r) {
        const std::vector<Finding>& findings = result.findings[r];
        if (findings.empty())
            continue;
        const RuleInfo& info = kRuleInfo[r];
        Json pages = Json::array(), found = Json::array();
        for (const Finding& finding : findings) {
            pages.push_back(finding.page + 1);
            found.push_back(findingJson(info.rule, finding, units));
        }
        rules.push_back({{"rule", info.name},
                         {"severity", info.severity == Severity::error ? "error" : "warning"},
                         {"title", translated(info.title)},
                         {"pages", std::move(pages)},
                         {"findings", std::move(found)}});
    }
    return rules;
}

} // namespace

void printReport(std::ostream& out, const std::string& path, const FileCheck& result, const Options& options,
                 const SizeUnits& units) {
    const CheckSettings& check = options.check;
    out << path << ": ";
    if (result.pages.empty()) {
        out << translated("not checked: the file has no page to check") << "\n";
        return;
    }
    printHeadline(out, result, options, units);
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
        for (const std::string& command : mendCommands(findings, path, result.pageCount, units))
            out << "    " << translated("mend:") << " " << command << "\n";
    }
    if (result.hasCommonSize && !result.noTrimSize.empty())
        out << "  " << translated("no trim size (no TrimBox of its own)") << ": "
            << pagesText(result.noTrimSize) << "\n";
    if (!result.rotated.empty())
        out << "  " << translated("rotated (sizes as the page is seen)") << ": "
            << rotatedText(result.rotated) << "\n";
    for (const auto& unreadable : result.unreadable)
        out << "  " << unreadable.second << "\n";
}

Json reportJson(const std::string& path, const FileCheck& result, const Options& options,
                const SizeUnits& units) {
    const CheckSettings& check = options.check;
    const bool nothingChecked = result.pages.empty();
    const char* verdict = !result.unreadable.empty() || nothingChecked ? "error"
                          : fails(result, check.strict)                ? "fail"
                          : result.warningsGiven > 0                   ? "warn"
                                                                       : "pass";
    Json report = {{"file", path},
                   {"verdict", verdict},
                   {"pages", result.pageCount},
                   {"checked", result.pages.size()},
                   {"units", units.name},
                   {"tolerance", check.tolerance / units.points},
                   {"bleed", bleedJson(check.bleedAsked, check.bleed, units)}};
    report["trim_size"] = result.hasCommonSize ? Json{{"width", result.commonSize.width / units.points},
                                                      {"height", result.commonSize.height / units.points}}
                                               : Json();
    report["no_trim_size"] = pagesFromOne(result.noTrimSize);
    if (nothingChecked)
        report["error"] = translated("the file has no page to check");
    Json rotated = Json::array();
    for (const auto& [page, rotate] : result.rotated)
        rotated.push_back({{"page", page + 1}, {"rotate", rotate}});
    report["rotated"] = std::move(rotated);
    report["rules"] = rulesJson(result, units);
    Json unreadable = Json::array();
    for (const auto& [page, why] : result.unreadable)
        unreadable.push_back({{"page", page + 1}, {"error", why}});
    report["unreadable"] = std::move(unreadable);
    return report;
}

} // namespace cli::checking
