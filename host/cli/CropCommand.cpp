#include "CropCommand.h"

#include "BoxTable.h"
#include "Output.h"
#include "Progress.h"
#include "SavePolicy.h"
#include "Warnings.h"

#include "host/core/PageBoxes.h"
#include "host/pdf/PdfDocument.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <set>
#include <sstream>

namespace cli {

namespace {

struct CropKind {
    const char* boxName;  // "TrimBox"
    const char* itemName; // the submenu item
    int popUpEntry;       // the entry of the tool button's pop-up
    const char* title;    // as the English menu shows it
};

const CropKind kTrim = {"TrimBox", "KALVET:cropToTrimBox", 0, "Crop to TrimBox"};
const CropKind kBleed = {"BleedBox", "KALVET:cropToBleedBox", 1, "Crop to BleedBox"};

// What the crop did to a document, page by page.
struct Tally {
    long pages = 0;
    long cropped = 0;
    long already = 0;   // the crop and media box were the box already
    long missing = 0;   // no box of the kind at all
    long inherited = 0; // the box only on a node above the page
    long noArea = 0;    // an own box without area, which is no page size
    long other = 0;     // a page that could not be read back
};

bool hasNoArea(const ASFixedRect& rect) {
    return rect.left == rect.right || rect.bottom == rect.top;
}

Tally tallyPages(host::HostDocument& document, const char* boxName) {
    Tally tally;
    tally.pages = document.backend->pageCount();
    for (long index = 0; index < tally.pages; ++index) {
        if (static_cast<size_t>(index) < document.boxesSet.size() &&
            document.boxesSet[static_cast<size_t>(index)]) {
            if (document.backend->boxesChanged(static_cast<int>(index)))
                ++tally.cropped;
            else
                ++tally.already;
            continue;
        }
        try {
            host::BoxEntry entry = document.backend->findBox(static_cast<int>(index), boxName);
            if (entry.source == host::BoxEntry::Source::missing)
                ++tally.missing;
            else if (entry.source == host::BoxEntry::Source::inherited)
                ++tally.inherited;
            else if (!entry.malformed &&
                     hasNoArea(
                         host::resolvePageBox(*document.backend, static_cast<int>(index), boxName).rect))
                ++tally.noArea;
            else
                ++tally.other;
        } catch (const std::exception&) {
            ++tally.other;
        }
    }
    return tally;
}

std::string count(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void printTally(std::ostream& out, const std::string& file, const Tally& tally, const CropKind& kind,
                bool dryRun) {
    out << file << ": " << count(tally.pages, "page", "pages") << ", " << tally.cropped
        << (dryRun ? " would be cropped" : " cropped") << " to their " << kind.boxName;
    if (tally.already > 0)
        out << ", " << tally.already << " already at their " << kind.boxName;
    long leftAlone = tally.pages - tally.cropped - tally.already;
    if (leftAlone > 0) {
        out << ", " << leftAlone << " left alone (";
        std::string sep;
        if (tally.missing > 0) {
            out << tally.missing << " without a " << kind.boxName;
            sep = ", ";
        }
        if (tally.inherited > 0) {
            out << sep << tally.inherited << " with the " << kind.boxName << " only inherited";
            sep = ", ";
        }
        if (tally.noArea > 0) {
            out << sep << tally.noArea << " whose " << kind.boxName << " has no area";
            sep = ", ";
        }
        if (tally.other > 0)
            out << sep << tally.other << " other";
        out << ")";
    }
    out << "\n";
}

// Says so in `notices` when the full rewrite at `target` is more than half again as large as `input`:
// MuPDF 1.21 writes every object on its own, none in object streams, so a file that packed its objects
// into compressed streams grows.
void fullRewriteGrowth(const std::string& input, const std::string& target,
                       std::vector<std::string>& notices) {
    std::error_code ec;
    const auto before = std::filesystem::file_size(input, ec);
    if (ec || before == 0)
        return;
    const auto after = std::filesystem::file_size(target, ec);
    if (ec || after * 2 <= before * 3)
        return;
    auto size = [](std::uintmax_t bytes) {
        char text[32];
        if (bytes >= 1000000)
            std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
        else
            std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / 1e3);
        return std::string(text);
    };
    char times[32];
    std::snprintf(times, sizeof times, "%.1f", static_cast<double>(after) / static_cast<double>(before));
    const std::string text = "the full rewrite is " + size(after) + ", " + times + " times the input's " +
                             size(before) + ": MuPDF writes no object streams";
    notices.push_back(text);
}

// What the crop of one file did, for the summary and for --json.
struct CropReport {
    std::string input;
    Tally tally;
    bool ran = false; // the command ran over the document
    std::vector<std::string> warnings;
    std::string error;           // why the file failed, or ""
    std::string saved;           // where the result went ("-": standard output), or ""
    const char* saving = "none"; // "incremental", "full", "copy" (nothing changed), "none"
    int exitCode = kOk;
};

// One file: open, crop, tell, save. The result is in `result`, its exit code included.
void cropOne(Session& session, const CropKind& kind, const std::string& requested, CropReport& result) {
    const Options& options = session.options;
    const std::string& input = result.input;
    Tally& tally = result.tally;
    auto fail = [&result](int code, const std::string& message) {
        std::cerr << "kalvet-host: " << message << "\n";
        result.error = message;
        result.exitCode = code;
    };
    auto warn = [&result, &options, &input](const std::vector<std::string>& warnings) {
        if (!options.quiet)
            host::printWarnings(std::cerr, input, warnings);
        result.warnings.insert(result.warnings.end(), warnings.begin(), warnings.end());
    };
    Progress progress(options.quiet);
    std::string target;
    if (!options.dryRun) {
        std::string refusal;
        const OutputPlan plan = planOutput(input, requested, options.inPlace, target, refusal);
        if (plan != OutputPlan::ok)
            return fail(plan == OutputPlan::cannotWrite ? kSaveError : kRefused,
                        input + ": not written: " + refusal);
    }
    // With the result on standard output, what a person reads goes to standard error; with --json or
    // --quiet, nowhere.
    std::ostringstream unshown;
    std::ostream& report = options.json || options.quiet ? unshown : target == "-" ? std::cerr : std::cout;
    const std::string shownTarget = target == "-" ? "standard output" : target;
    progress.step("opening " + input);
    std::string openError;
    std::unique_ptr<host::DocumentBackend> backend = session.open(input, &openError);
    if (!backend) {
        result.error = openError;
        result.exitCode = kDocumentError;
        return;
    }
    // What the file allows: a file whose permissions or signatures forbid the change is not cropped.
    const host::SaveRequest saveRequest{options.full, options.breakSignatures};
    std::string refusal = host::croppingRefusal(backend->security(), saveRequest);
    const host::SaveDecision planned = host::decideSave(backend->security(), saveRequest);
    if (refusal.empty() && planned.refused)
        refusal = planned.reason;
    progress.clear();
    if (!refusal.empty())
        return fail(kRefused, input + " is not cropped: " + refusal);
    warn(host::documentWarnings(*backend, {kind.boxName}));
    host::HostWindow* window = session.host.openDocument(std::move(backend), input);
    host::HostDocument& document = *window->document;
    struct Close {
        Session& session;
        host::HostWindow* window;
        ~Close() { session.host.closeWindow(window); }
    } close{session, window};

    const host::SizeUnits& units = session.units;
    if (options.boxTables) {
        report << input << " before:\n";
        host::printBoxTable(report, *document.backend, units, host::everyPage(*document.backend));
    }
    const std::string cropping = "cropping " + input;
    document.onAcquire = [&progress, &cropping](int index, int pages) {
        progress.update(cropping, index, pages);
    };
    session.host.trace().clear();
    bool ran = session.runCommand(kind.itemName, kind.popUpEntry);
    document.onAcquire = nullptr;
    progress.clear();
    session.printTrace();
    std::string failure = session.lastFailure();
    if (!failure.empty()) {
        std::string where = document.lastAcquiredPage >= 0
                                ? " at page " + std::to_string(document.lastAcquiredPage + 1)
                                : std::string();
        return fail(kDocumentError, input + ": \"" + kind.title + "\" failed" + where + ": " + failure +
                                        "; nothing was saved");
    }
    if (!ran)
        return fail(kPluginError,
                    std::string("the plug-in offers no \"") + kind.title + "\" " +
                        (options.via == Via::button ? "in its tool button's pop-up" : "menu item"));
    result.ran = true;
    tally = tallyPages(document, kind.boxName);
    if (options.boxTables) {
        report << input << " after:\n";
        host::printBoxTable(report, *document.backend, units, host::everyPage(*document.backend));
    }
    printTally(report, input, tally, kind, options.dryRun);
    if (options.dryRun)
        return;

    if (tally.cropped == 0) {
        // Nothing changed: there is nothing to save, and no new revision is appended.
        if (target == input && target != "-") {
            report << "  nothing changed; " << target << " left as it was\n";
            return;
        }
        try {
            writeOutput(session.bytesOf(input), target);
        } catch (const std::exception& error) {
            return fail(kSaveError, "cannot save " + target + ": " + error.what());
        }
        result.saved = target;
        result.saving = "copy";
        report << "  nothing changed; " << shownTarget << " is an unchanged copy\n";
        return;
    }

    // MuPDF may have repaired the file while the plug-in read it, after which no update can be
    // appended: how to save is decided again now.
    const host::SaveDecision saving = host::decideSave(document.backend->security(), saveRequest);
    if (saving.refused)
        return fail(kRefused, input + ": not saved: " + saving.reason);
    progress.step("saving " + target);
    try {
        if (target == "-") {
            // Written into memory and read back there, then to standard output.
            auto* pdf = dynamic_cast<host::PdfDocument*>(document.backend.get());
            if (pdf == nullptr)
                throw std::runtime_error("this document cannot be written to standard output");
            writeOutput(pdf->saveToBytes(saving.mode), target);
        } else {
            document.backend->save(target, saving.mode);
        }
    } catch (const std::exception& error) {
        progress.clear();
        return fail(kSaveError, "cannot save " + target + ": " + error.what());
    }
    progress.clear();
    result.saved = target;
    result.saving = saving.mode == host::SaveMode::full ? "full" : "incremental";
    report << "  saved " << shownTarget
           << (saving.mode == host::SaveMode::full ? " (full rewrite)" : " (incremental update)") << "\n";
    std::vector<std::string> notices = saving.notices;
    if (saving.mode == host::SaveMode::full && target != "-")
        fullRewriteGrowth(input, target, notices);
    warn(notices);
}

// How many pages were left alone for each reason, as a JSON object.
std::string leftAloneJson(const CropReport& report) {
    std::string json = "{\"no_box\": " + std::to_string(report.tally.missing) +
                       ", \"inherited_only\": " + std::to_string(report.tally.inherited) +
                       ", \"no_area\": " + std::to_string(report.tally.noArea) +
                       ", \"other\": " + std::to_string(report.tally.other) + "}";
    return json;
}

// One file's report as a JSON object (the schema is in CropCommand.h).
void printReportJson(std::ostream& out, const CropReport& report, const CropKind& kind, bool dryRun) {
    out << "{\"file\": " << host::jsonString(report.input) << ", \"box\": \"" << kind.boxName << "\""
        << ", \"dry_run\": " << (dryRun ? "true" : "false");
    if (report.ran) {
        const Tally& tally = report.tally;
        out << ", \"pages\": " << tally.pages << ", \"cropped\": " << tally.cropped
            << ", \"already_at_box\": " << tally.already << ", \"left_alone\": " << leftAloneJson(report);
    }
    out << ", \"saved\": " << (report.saved.empty() ? "null" : host::jsonString(report.saved))
        << ", \"saving\": \"" << report.saving << "\", \"warnings\": [";
    for (size_t i = 0; i < report.warnings.size(); ++i)
        out << (i == 0 ? "" : ", ") << host::jsonString(report.warnings[i]);
    out << "], \"error\": " << (report.error.empty() ? "null" : host::jsonString(report.error))
        << ", \"exit\": " << report.exitCode << "}";
}

} // namespace

int runCrop(Session& session) {
    const Options& options = session.options;
    const std::vector<std::string>& args = options.arguments;
    if (args.size() < 3 || (args[1] != "trim" && args[1] != "bleed")) {
        std::cerr << "kalvet-host: crop wants trim or bleed and at least one PDF file\n" << kTryHelp;
        return kUsageError;
    }
    const CropKind& kind = args[1] == "trim" ? kTrim : kBleed;
    std::vector<std::string> inputs(args.begin() + 2, args.end());
    int modes = (options.output.empty() ? 0 : 1) + (options.inPlace ? 1 : 0) + (options.dryRun ? 1 : 0);
    if (modes != 1) {
        std::cerr << "kalvet-host: crop wants exactly one of -o, --in-place and --dry-run\n" << kTryHelp;
        return kUsageError;
    }
    if (options.output == "-" && inputs.size() != 1) {
        std::cerr << "kalvet-host: -o - writes one result to standard output; give one input\n" << kTryHelp;
        return kUsageError;
    }
    if (std::count(inputs.begin(), inputs.end(), "-") > 1) {
        std::cerr << "kalvet-host: standard input (-) can be read once\n" << kTryHelp;
        return kUsageError;
    }
    // Several files go into a folder; so does one file when -o names an existing folder.
    const bool intoFolder = !options.output.empty() && isFolder(options.output);
    bool toFolder = (inputs.size() > 1 && !options.output.empty()) || intoFolder;
    if (toFolder && !intoFolder) {
        std::cerr << "kalvet-host: with several files, -o names an existing folder; " << options.output
                  << " is none\n";
        return kUsageError;
    }
    if (!options.pages.empty()) {
        std::cerr << "kalvet-host: crop crops every page, as the plug-in's command does; --pages is for "
                     "boxes and render\n"
                  << kTryHelp;
        return kUsageError;
    }
    if (options.json && options.output == "-") {
        std::cerr << "kalvet-host: --json and -o - both want standard output; write the result to a file\n"
                  << kTryHelp;
        return kUsageError;
    }
    if (!session.loadPlugin())
        return kPluginError;

    std::vector<CropReport> reports;
    long failed = 0, cropped = 0, pages = 0;
    std::set<std::string> written;
    for (const std::string& input : inputs) {
        std::string requested = toFolder ? outputInFolder(options.output, input) : options.output;
        CropReport report;
        report.input = input;
        // Two inputs of the same name would have the second result replace the first.
        if (toFolder && !written.insert(requested).second) {
            report.error = input + ": not written: " + requested +
                           " already holds the result of another file of this run";
            report.exitCode = kRefused;
            std::cerr << "kalvet-host: " << report.error << "\n";
        } else {
            cropOne(session, kind, requested, report);
            cropped += report.tally.cropped;
            pages += report.tally.pages;
        }
        if (report.exitCode != kOk)
            ++failed;
        if (options.json) {
            std::cout << (reports.empty() ? "[\n" : ",\n");
            printReportJson(std::cout, report, kind, options.dryRun);
            std::cout.flush();
        }
        reports.push_back(std::move(report));
    }
    if (options.json)
        std::cout << "\n]\n";
    if (inputs.size() > 1 && !options.json && !options.quiet)
        std::cout << "total: " << count(static_cast<long>(inputs.size()), "file", "files") << ", "
                  << inputs.size() - static_cast<size_t>(failed) << (options.dryRun ? " checked" : " saved")
                  << ", " << failed << " failed; " << cropped << " of " << count(pages, "page", "pages")
                  << (options.dryRun ? " would be cropped" : " cropped") << "\n";
    if (failed > 0)
        return inputs.size() > 1 ? kSomeFilesFailed : reports.front().exitCode;
    return cropped > 0 ? kOk : kNothingToChange;
}

} // namespace cli
