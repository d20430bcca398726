/*
 * Turns a crop's Tally and report into output: the summary line of each file, grouped resize
 * lines, a notice when a full rewrite grows, and the JSON object of each file. Sizes are read from
 * ASFixed rectangles as doubles and written in the session's units.
 */
#include "CropFile.h"

#include "BoxTable.h"

#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"

#include <filesystem>

namespace cli::crop {

using host::formatted;
using host::translated;
using host::translatedPlural;

namespace {

// "W x H" of `rect` in `units`, as people read sizes.
std::string sizeOf(const ASFixedRect& rect, const SizeUnits& units) {
    // Width is right minus left and height is top minus bottom, each formatted on its own before
    // the unit name is added.
    return sizeText(host::doubleFromFixed(rect.right) - host::doubleFromFixed(rect.left), units) + " x " +
           sizeText(host::doubleFromFixed(rect.top) - host::doubleFromFixed(rect.bottom), units) + " " +
           units.name;
}

} // namespace

void printResizes(std::ostream& out, const Tally& tally, const SizeUnits& units) {
    // Consecutive pages with the same before and after size merge into one line. The sizes are
    // compared as their rounded text, so differences below the rounding merge too. For example,
    // pages 3, 4 and 5 going 215.9 x 279.4 mm -> 210 x 297 mm, and then page 7 with the same
    // sizes, give "pages 3-5" and "page 7".
    for (size_t i = 0; i < tally.resized.size();) {
        const std::string before = sizeOf(tally.resized[i].before, units);
        const std::string after = sizeOf(tally.resized[i].after, units);
        size_t end = i + 1;
        while (end < tally.resized.size() && tally.resized[end].page == tally.resized[end - 1].page + 1 &&
               sizeOf(tally.resized[end].before, units) == before &&
               sizeOf(tally.resized[end].after, units) == after)
            ++end;
        // Pages are kept from 0 and shown from 1; a run of one page gets the singular line.
        const int first = tally.resized[i].page + 1, last = tally.resized[end - 1].page + 1;
        out << "  "
            << (first == last
                    ? formatted(translated("page {1}: {2} -> {3}"), {std::to_string(first), before, after})
                    : formatted(translated("pages {1}-{2}: {3} -> {4}"),
                                {std::to_string(first), std::to_string(last), before, after}))
            << "\n";
        i = end;
    }
}

// `n` both chooses the plural form and fills {1}.
std::string count(long n, const char* one, const char* many) {
    return formatted(translatedPlural(one, many, n), {std::to_string(n)});
}

void printTally(std::ostream& out, const std::string& file, const Tally& tally, const CropKind& kind,
                bool dryRun) {
    const std::string box = kind.boxName;
    out << file << ": " << count(tally.pages, NP_("{1} page", "{1} pages"))
        << formatted(dryRun ? translatedPlural(NP_(", {1} would be cropped to their {2}",
                                                   ", {1} would be cropped to their {2}"),
                                               tally.cropped)
                            : translated(", {1} cropped to their {2}"),
                     {std::to_string(tally.cropped), box});
    if (tally.already > 0)
        out << formatted(translated(", {1} already at their {2}"), {std::to_string(tally.already), box});
    // Whatever was neither cropped nor already at its box is left alone. Only the reasons with a
    // non-zero count are listed, joined by commas.
    long leftAlone = tally.pages - tally.cropped - tally.already;
    if (leftAlone > 0) {
        std::vector<std::string> reasons;
        if (tally.missing > 0)
            reasons.push_back(
                formatted(translated("{1} without a {2}"), {std::to_string(tally.missing), box}));
        if (tally.inherited > 0)
            reasons.push_back(formatted(translated("{1} with the {2} only inherited"),
                                        {std::to_string(tally.inherited), box}));
        if (tally.noArea > 0)
            reasons.push_back(
                formatted(translated("{1} whose {2} has no area"), {std::to_string(tally.noArea), box}));
        if (tally.other > 0)
            reasons.push_back(formatted(translated("{1} other"), {std::to_string(tally.other)}));
        std::string joined;
        for (const std::string& reason : reasons)
            joined += (joined.empty() ? "" : ", ") + reason;
        out << formatted(translated(", {1} left alone ({2})"), {std::to_string(leftAlone), joined});
    }
    out << "\n";
}

void fullRewriteGrowth(const std::string& input, const std::string& target,
                       std::vector<std::string>& notices) {
    std::error_code ec;
    const auto before = std::filesystem::file_size(input, ec);
    // An unreadable or empty input gives no notice; this also keeps the division below away from
    // zero.
    if (ec || before == 0)
        return;
    const auto after = std::filesystem::file_size(target, ec);
    // The notice appears only when after > 1.5 × before, tested in integers. For example, 400000
    // bytes growing to 800000 gives 1600000 > 1200000, so it reads "800 KB, about 2 times the
    // input's 400 KB".
    if (ec || after * 2 <= before * 3)
        return;
    auto size = [](std::uintmax_t bytes) {
        // Sizes of 1000000 bytes and up are shown in MB with one decimal, and smaller ones in KB
        // with none, using decimal units.
        return bytes >= 1000000 ? decimalText(static_cast<double>(bytes) / 1e6, 1) + " MB"
                                : decimalText(static_cast<double>(bytes) / 1e3, 0) + " KB";
    };
    const std::string times = decimalText(static_cast<double>(after) / static_cast<double>(before), 1);
    const std::string text = formatted(
        translated("the full rewrite is {1}, {2} times the input's {3}: MuPDF writes no object streams"),
        {size(after), times, size(before)});
    notices.push_back(text);
}

// One file's report as a JSON object (the schema is in CropCommand.h).
Json reportJson(const CropReport& report, const CropKind& kind, bool dryRun) {
    Json json = {{"file", report.input}, {"box", kind.boxName}, {"dry_run", dryRun}};
    // The page counts appear only when the command ran over the document.
    if (report.ran) {
        const Tally& tally = report.tally;
        json["pages"] = tally.pages;
        json["cropped"] = tally.cropped;
        json["already_at_box"] = tally.already;
        json["left_alone"] = {{"no_box", tally.missing},
                              {"inherited_only", tally.inherited},
                              {"no_area", tally.noArea},
                              {"other", tally.other}};
        json["taken_as_intersection"] = pagesFromOne(tally.clipped);
    }
    json["saved"] = textOrNull(report.saved);
    json["saving"] = report.saving;
    json["warnings"] = report.warnings;
    json["error"] = textOrNull(report.error);
    // The file's own outcome: what the command ends with for it alone, 7 when no page needed a change.
    json["exit"] = report.exitCode != kOk     ? report.exitCode
                   : report.tally.cropped > 0 ? kOk
                                              : kNothingToChange;
    return json;
}

} // namespace cli::crop
