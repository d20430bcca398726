// kalvet-host as a prepress user meets it: the shipped plug-in loaded, files cropped through its menu
// item or tool button, summaries, safe outputs and clear exit codes. Results are read back by qpdf and
// poppler.
#include "plugin/CommandList.h"
#include "tests/support/Commands.h"
#include "tests/support/Corpus.h"
#include "tests/support/LargePdf.h"
#include "tests/support/QpdfReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <csignal>
#include <map>
#include <regex>
#include <sstream>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using kalvet_test::CommandResult;
using kalvet_test::fixture;

namespace {

// The user's folders of kalvet-host runs: a home of this test program's own, removed when it ends.
const std::string& testHome() {
    static const kalvet_test::TempFolder home;
    return home.path();
}

CommandResult kalvetHost(std::vector<std::string> arguments,
                         kalvet_test::Streams streams = kalvet_test::Streams::both) {
    arguments.insert(arguments.begin(),
                     {"env", "-u", "XDG_CONFIG_HOME", "HOME=" + testHome(), KALVET_HOST_PATH});
    return kalvet_test::run(arguments, streams);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool sameBox(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != 4 || b.size() != 4)
        return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4)
            return false;
    return true;
}

// Every page of `file` with its own `box` shows that box as a reader takes it (normalised, within the
// MediaBox) as its crop box and media box; a page whose box has no area there, or that showed it
// already, keeps its crop box and media box, as do the pages without the box. qpdf reads both files.
void expectCropped(const std::string& original, const std::string& file, const char* box) {
    std::string report;
    ASSERT_TRUE(kalvet_test::qpdfAccepts(file, &report)) << report;
    nlohmann::json before = kalvet_test::qpdfObjects(original);
    nlohmann::json after = kalvet_test::qpdfObjects(file);
    std::vector<std::string> keys = kalvet_test::qpdfPageKeys(file);
    ASSERT_EQ(keys, kalvet_test::qpdfPageKeys(original));
    for (const std::string& key : keys) {
        std::vector<double> own = kalvet_test::storedBox(after, key, box);
        const kalvet_test::ReaderBoxes shownBefore = kalvet_test::readerBoxes(before, key);
        const std::vector<double> expected =
            own.empty() ? std::vector<double>()
                        : kalvet_test::clamped(kalvet_test::normalisedBox(own), shownBefore.media);
        if (expected.empty() || !kalvet_test::hasArea(expected) ||
            (shownBefore.crop == expected && shownBefore.media == expected)) {
            for (const char* kept : {"CropBox", "MediaBox"})
                EXPECT_EQ(kalvet_test::storedBox(after, key, kept), kalvet_test::storedBox(before, key, kept))
                    << key << " " << kept;
            continue;
        }
        const kalvet_test::ReaderBoxes shownAfter = kalvet_test::readerBoxes(after, key);
        EXPECT_TRUE(sameBox(shownAfter.crop, expected)) << key;
        EXPECT_TRUE(sameBox(shownAfter.media, expected)) << key;
    }
}

// The plug-in makes its maker's folder in the user's documents at every start and deletes an old
// diagnostic log there; a run of kalvet-host removes the folder again when the run made it and it is
// still empty, and leaves a folder that was there before as the plug-in left it.
TEST(CliStartup, PlugInCommandsLeaveNoEmptyFolderInTheUsersDocuments) {
    struct Case {
        const char* what;
        std::vector<std::string> files; // in Documents/Brenholt before the run; none: no folder
        std::vector<std::string> left;  // what Documents holds afterwards
    };
    const Case cases[] = {
        {"no maker's folder", {}, {}},
        {"an old log", {"Kalvet.txt"}, {"Brenholt"}},
        {"an old log beside a file of the user's",
         {"Kalvet.txt", "Notes.txt"},
         {"Brenholt", "Brenholt/Notes.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kalvet_test::TempFolder home;
        const fs::path documents = fs::path(home.path()) / "Documents";
        fs::create_directories(documents);
        if (!c.files.empty())
            fs::create_directory(documents / "Brenholt");
        for (const std::string& file : c.files)
            kalvet_test::writeBytes((documents / "Brenholt" / file).string(), "an earlier run");
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"info"}, {"crop", "trim", fixture("own-trimbox.pdf"), "--dry-run"}}) {
            const CommandResult result = kalvet_test::run([&] {
                std::vector<std::string> line = {"env", "-u", "XDG_CONFIG_HOME", "HOME=" + home.path(),
                                                 KALVET_HOST_PATH};
                line.insert(line.end(), command.begin(), command.end());
                return line;
            }());
            ASSERT_EQ(result.exitCode, 0) << result.output;
        }
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(documents))
            left.push_back(fs::relative(entry.path(), documents).generic_string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
    }
}

TEST(CliCrop, SampleThroughTheMenuAndThroughTheToolButton) {
    for (const char* via : {"menu", "button"}) {
        SCOPED_TRACE(via);
        kalvet_test::TempFolder folder;
        std::string out = folder.join("sample-trimmed.pdf");
        CommandResult result = kalvetHost({"crop", "trim", KALVET_SAMPLE_PDF, "-o", out, "--via", via},
                                          kalvet_test::Streams::standardOutput);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output,
                  std::string(KALVET_SAMPLE_PDF) +
                      ": 4 pages, 3 cropped to their TrimBox, 1 left alone (1 without a TrimBox)\n"
                      "  saved " +
                      out + " (incremental update)\n");
        expectCropped(KALVET_SAMPLE_PDF, out, "TrimBox");
    }
}

// A dry run shows what the crop would do to the pages' sizes, a line for each run of like pages, in the
// units asked for; --sizes shows the same after a real crop.
TEST(CliCrop, DryRunAndSizesShowTheSizesBeforeAndAfterByRunsOfPages) {
    CommandResult dryRun = kalvetHost({"crop", "trim", KALVET_SAMPLE_PDF, "--dry-run", "--units=mm"});
    ASSERT_EQ(dryRun.exitCode, 0) << dryRun.output;
    EXPECT_TRUE(contains(dryRun.output,
                         "\n  pages 1-2: 178 x 240 mm -> 148 x 210 mm\n  page 3: 240 x 129 mm -> "
                         "210 x 99 mm\n"))
        << dryRun.output;
    kalvet_test::TempFolder folder;
    CommandResult saved = kalvetHost(
        {"crop", "trim", fixture("both-boxes.pdf"), "-o", folder.join("out.pdf"), "--sizes", "--units=in"});
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    EXPECT_TRUE(contains(saved.output, "  page 1: 8.611 x 11.944 in -> 8.222 x 11.556 in\n")) << saved.output;
    CommandResult plain =
        kalvetHost({"crop", "trim", fixture("both-boxes.pdf"), "-o", folder.join("plain.pdf")});
    EXPECT_FALSE(contains(plain.output, " -> ")) << "sizes only when asked for\n" << plain.output;
}

TEST(CliCrop, SummaryTellsWhyPagesWereLeftAloneAndPagesPrintsTheTables) {
    kalvet_test::TempFolder folder;
    CommandResult summary = kalvetHost({"crop", "trim", fixture("mixed.pdf"), "--dry-run"});
    ASSERT_EQ(summary.exitCode, 0) << summary.output;
    EXPECT_TRUE(contains(summary.output,
                         "7 pages, 4 would be cropped to their TrimBox, 3 left alone (2 without a "
                         "TrimBox, 1 with the TrimBox only inherited)"))
        << summary.output;
    EXPECT_TRUE(folder.entries().empty());

    CommandResult tables = kalvetHost({"crop", "bleed", fixture("mixed.pdf"), "--dry-run", "--box-tables"});
    ASSERT_EQ(tables.exitCode, 0) << tables.output;
    EXPECT_TRUE(contains(tables.output, " before:\npage  box"));
    EXPECT_TRUE(contains(tables.output, " after:\npage  box"));
    EXPECT_TRUE(contains(tables.output, "1 would be cropped to their BleedBox")) << tables.output;
}

// Cropping a page without a TrimBox of its own to its BleedBox moves its finished size, which the
// plug-in does as it always has: the run says so, and how to name the trim. Once the page has a TrimBox
// of its own, the crop leaves it where it was and says nothing.
TEST(CliCrop, ACropThatMovesAFinishedSizeSaysSo) {
    const char* warning = "page 5: no TrimBox of its own, so a reader now takes the BleedBox";
    CommandResult moved = kalvetHost({"crop", "bleed", fixture("mixed.pdf"), "--dry-run"});
    ASSERT_EQ(moved.exitCode, 0) << moved.output;
    EXPECT_TRUE(contains(moved.output, warning)) << moved.output;
    kalvet_test::TempFolder folder;
    const std::string kept = folder.join("kept.pdf"), cropped = folder.join("cropped.pdf");
    ASSERT_EQ(kalvetHost({"set", "trim=bleed-9", fixture("mixed.pdf"), "--pages=5", "-o", kept}).exitCode, 0);
    CommandResult crop = kalvetHost({"crop", "bleed", kept, "-o", cropped});
    ASSERT_EQ(crop.exitCode, 0) << crop.output;
    EXPECT_FALSE(contains(crop.output, "no TrimBox of its own")) << crop.output;
    CommandResult boxes = kalvetHost({"boxes", cropped, "--pages=5"});
    EXPECT_TRUE(contains(boxes.output, "TrimBox   own [12 12 600 780]")) << boxes.output;
}

TEST(CliCrop, EveryCorpusFileInOneRunToAFolder) {
    std::vector<std::string> files = kalvet_test::corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus beside the project";
    kalvet_test::TempFolder folder;
    std::vector<std::string> arguments = {"crop", "trim"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    arguments.insert(arguments.end(), {"-o", folder.path()});
    CommandResult result = kalvetHost(arguments);
    EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 6) << result.output;
    EXPECT_TRUE(contains(result.output, "total: " + std::to_string(files.size()) + " files"))
        << result.output;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string out = folder.join(fs::path(file).filename().string());
        if (!fs::exists(out)) {
            // Only a file whose permissions or signatures forbid a change that would happen is left
            // alone, with the reason.
            EXPECT_TRUE(contains(result.output, file + " is not cropped: ")) << result.output;
            continue;
        }
        expectCropped(file, out, "TrimBox");
    }
}

// A page tree that is a chain of 100,000 /Pages nodes (MuPDF's own page map overflows the stack at
// about 75,000 and takes time that grows with the square of the depth): every command ends with a
// result. The one page is cropped and listed, and render (which reads the page's /Rotate, set on the top
// node far above it) shows it undrawn instead of aborting.
TEST(CliCrop, AChainOfAHundredThousandPageNodesIsCroppedListedAndShown) {
    kalvet_test::TempFolder folder;
    const std::string input = kalvet_test::writeDeepPdf(folder.path(), 100000);
    const std::string out = folder.join("out.pdf");
    const CommandResult crop = kalvetHost({"crop", "trim", input, "-o", out});
    ASSERT_EQ(crop.exitCode, 0) << crop.output;
    EXPECT_TRUE(contains(crop.output, "1 page, 1 cropped to their TrimBox")) << crop.output;
    EXPECT_TRUE(contains(crop.output, "the page tree is 100000 levels deep")) << crop.output;
    const CommandResult boxes = kalvetHost({"boxes", out});
    ASSERT_EQ(boxes.exitCode, 0) << boxes.output;
    EXPECT_TRUE(contains(boxes.output, "1     MediaBox  own [36 36 576 756]")) << boxes.output;
    const CommandResult render = kalvetHost({"render", out, "-o", folder.join("view.png")});
    EXPECT_EQ(render.exitCode, 0) << render.output;
    EXPECT_TRUE(contains(render.output, "page 1 of 1")) << render.output;
}

TEST(CliCrop, HundredThousandPagesCroppedCorrectly) {
    kalvet_test::TempFolder folder;
    std::string input = kalvet_test::writeLargePdf(folder.path(), 100000);
    std::string out = folder.join("out.pdf");
    CommandResult result = kalvetHost({"crop", "trim", input, "-o", out});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output,
                         "100000 pages, 50000 cropped to their TrimBox, 50000 left alone (50000 "
                         "without a TrimBox)"))
        << result.output;
    std::string report;
    ASSERT_TRUE(kalvet_test::qpdfAccepts(out, &report)) << report;
    // The box table's page column fits six-digit page numbers.
    CommandResult table = kalvetHost({"boxes", out, "--pages=z"});
    EXPECT_TRUE(contains(table.output, "\n100000  MediaBox  own [0 0 612 792]")) << table.output;
    CommandResult boxes = kalvet_test::run({"pdfinfo", "-box", "-f", "99999", "-l", "100000", out});
    ASSERT_EQ(boxes.exitCode, 0) << boxes.output;
    std::string info;
    for (char ch : boxes.output)
        if (ch != ' ' || (!info.empty() && info.back() != ' '))
            info += ch;
    EXPECT_TRUE(contains(info, "Pages: 100000")) << info;
    EXPECT_TRUE(contains(info, "Page 99999 MediaBox: 18.00 18.00 594.00 774.00")) << info;
    EXPECT_TRUE(contains(info, "Page 99999 CropBox: 18.00 18.00 594.00 774.00")) << info;
    EXPECT_TRUE(contains(info, "Page 100000 MediaBox: 0.00 0.00 612.00 792.00")) << info;
    // The update appended to the original bytes holds one new crop box per cropped page.
    std::string original = kalvet_test::readBytes(input);
    std::string saved = kalvet_test::readBytes(out);
    ASSERT_EQ(saved.compare(0, original.size(), original), 0);
    std::string update = saved.substr(original.size());
    size_t crops = 0;
    for (size_t at = update.find("/CropBox"); at != std::string::npos; at = update.find("/CropBox", at + 1))
        ++crops;
    EXPECT_EQ(crops, 50000u);
}

TEST(CliCrop, ACommandThatFailsPartWayWritesNothing) {
    kalvet_test::TempFolder folder;
    std::string out = folder.join("out.pdf");
    // The host exception ends the command from the menu item, and through the pop-up's AppKit frames.
    for (const char* via : {"menu", "button"}) {
        CommandResult result = kalvetHost({"crop", "trim", fixture("bad-kid.pdf"), "-o", out, "--via", via});
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_TRUE(contains(result.output, "\"Crop to TrimBox\" failed at page 2: ")) << result.output;
        EXPECT_TRUE(contains(result.output, "nothing was saved")) << result.output;
        EXPECT_TRUE(folder.entries().empty()) << "no output and no temporary file";
    }

    // An output that existed stays as it was.
    kalvet_test::writeBytes(out, "kept");
    EXPECT_EQ(kalvetHost({"crop", "trim", fixture("bad-kid.pdf"), "-o", out}).exitCode, 2);
    EXPECT_EQ(kalvet_test::readBytes(out), "kept");
}

TEST(CliOutput, TheInputIsOverwrittenOnlyWithInPlace) {
    kalvet_test::TempFolder folder;
    std::string input = folder.join("job.pdf");
    fs::copy_file(fixture("own-trimbox.pdf"), input);
    std::string original = kalvet_test::readBytes(input);
    for (const std::string& output : {input, folder.path() + "/./job.pdf"}) {
        CommandResult refused = kalvetHost({"crop", "trim", input, "-o", output});
        EXPECT_EQ(refused.exitCode, 5) << refused.output;
        EXPECT_TRUE(contains(refused.output, "is the input file; add --in-place")) << refused.output;
        EXPECT_EQ(kalvet_test::readBytes(input), original);
    }
    CommandResult inPlace = kalvetHost({"crop", "trim", input, "--in-place"});
    ASSERT_EQ(inPlace.exitCode, 0) << inPlace.output;
    expectCropped(fixture("own-trimbox.pdf"), input, "TrimBox");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"job.pdf"});
}

TEST(CliOutput, AReadOnlyOutputIsRefusedAndASymbolicLinkIsWrittenThrough) {
    kalvet_test::TempFolder folder;
    std::string readOnly = folder.join("read-only.pdf");
    kalvet_test::writeBytes(readOnly, "keep me");
    kalvet_test::markReadOnly(readOnly);
    CommandResult refused = kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), "-o", readOnly});
    EXPECT_EQ(refused.exitCode, 5) << refused.output;
    EXPECT_TRUE(contains(refused.output, "is read-only")) << refused.output;
    EXPECT_EQ(kalvet_test::readBytes(readOnly), "keep me");

    std::string target = folder.join("target.pdf");
    std::string link = folder.join("link.pdf");
    kalvet_test::writeBytes(target, "old");
    fs::create_symlink("target.pdf", link);
    CommandResult written = kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), "-o", link});
    ASSERT_EQ(written.exitCode, 0) << written.output;
    EXPECT_TRUE(fs::is_symlink(link));
    expectCropped(fixture("own-trimbox.pdf"), target, "TrimBox");
}

TEST(CliCrop, SeveralFilesOneFailingStopsNeitherTheOthersNorTheSummary) {
    kalvet_test::TempFolder folder;
    std::string outputs = folder.join("out");
    fs::create_directory(outputs);
    CommandResult result = kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), fixture("bad-kid.pdf"),
                                       fixture("not-a-pdf.pdf"), fixture("mixed.pdf"), "-o", outputs});
    EXPECT_EQ(result.exitCode, 6) << result.output;
    EXPECT_TRUE(contains(result.output, "own-trimbox.pdf: 3 pages, 3 cropped")) << result.output;
    EXPECT_TRUE(contains(result.output, "mixed.pdf: 7 pages, 4 cropped")) << result.output;
    EXPECT_TRUE(contains(result.output, "cannot open " + fixture("not-a-pdf.pdf"))) << result.output;
    EXPECT_TRUE(contains(result.output, "total: 4 files, 2 saved, 2 failed; 7 of 10 pages cropped"))
        << result.output;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(outputs))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"mixed.pdf", "own-trimbox.pdf"}));
    expectCropped(fixture("mixed.pdf"), outputs + "/mixed.pdf", "TrimBox");
}

TEST(CliUsage, MistakesGetAMessageAndTheirOwnExitCode) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    kalvet_test::TempFolder folder;
    const Case cases[] = {
        {{"crop", "trim", fixture("own-trimbox.pdf")}, 1, "exactly one of -o, --in-place and --dry-run"},
        {{"crop", "art", fixture("own-trimbox.pdf"), "--dry-run"}, 1, "crop wants trim or bleed"},
        {{"crop", "trim", fixture("own-trimbox.pdf"), fixture("mixed.pdf"), "-o", folder.join("x.pdf")},
         4,
         "not written: with several files, -o names an existing folder"},
        {{"crop", "trim", folder.join("missing.pdf"), "--dry-run"}, 2, "cannot open"},
        {{"--plugin", folder.join("none.acroplugin"), "crop", "trim", fixture("own-trimbox.pdf"),
          "--dry-run"},
         3,
         "the plug-in was not loaded"},
        {{"crop", "trim", fixture("own-trimbox.pdf"), "-o", folder.join("no-folder/out.pdf")},
         4,
         "not written: the folder " + folder.join("no-folder") + " does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.arguments));
        CommandResult result = kalvetHost(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_TRUE(contains(result.output, c.message)) << result.output;
        EXPECT_FALSE(contains(result.output, "cropped")) << "refused before any work\n" << result.output;
    }
}

// One file into an existing folder: the folder takes it under its own name.
TEST(CliCrop, OneFileIntoAFolder) {
    kalvet_test::TempFolder folder;
    CommandResult result = kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), "-o", folder.path()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    expectCropped(fixture("own-trimbox.pdf"), folder.join("own-trimbox.pdf"), "TrimBox");
}

// The command line's conventions: every option takes --name=VALUE and --name VALUE, "--" ends the
// options, help and --version answer at once, and a mistake is one line naming it and "try --help".
TEST(CliUsage, OptionsAndTheirMistakes) {
    kalvet_test::TempFolder folder;
    const std::string file = fixture("own-trimbox.pdf");
    const std::string png = folder.join("view.png");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string says;
        bool oneLineError; // a usage error: one line and "try --help", nothing else
    };
    const Case cases[] = {
        {{"--version"},
         0,
         "kalvet-host 1.60 — crops PDF pages to their TrimBox or BleedBox, and lists, checks and sets their "
         "page "
         "boxes, with the Kalvet plug-in\nthe test host of the Kalvet plug-in 1.60: it loads the plug-in",
         false},
        {{"info"}, 0, " with the Kalvet plug-in\nplug-in:    ", false},
        {{"help"}, 0, "usage: kalvet-host", false},
        {{"-h"}, 0, "--box-tables", false},
        {{"--help"}, 0, "exit status: 0 done", false},
        {{"crop", "trim", file, "--dry-run", "--via=button"}, 0, "3 would be cropped", false},
        {{"crop", "trim", file, "--dry-run", "--via", "button"}, 0, "3 would be cropped", false},
        {{"render", file, "-o", png, "--page", "2", "--zoom", "0.5"}, 0, "page 2 of 3", false},
        {{"render", file, "-o=" + png, "--page=3"}, 0, "page 3 of 3", false},
        {{"render", file, "-o", png, "--trace"}, 0, "  AVPageViewGetFirstVisiblePageNum", false},
        {{"--", "boxes", file}, 0, "1     TrimBox   own [36 36 576 756]", false},
        {{"menus", "--trace"}, 0, "  AVAppGetActiveDoc", false},
        {{"--trace", "about"}, 0, "host calls:", false},
        {{"boxes", "--", "-not-an-option.pdf"}, 2, "cannot open -not-an-option.pdf: not found", false},
        {{"--bogus", "info"}, 1, "unknown option --bogus (did you mean --boxes?)", true},
        {{"--full=yes", "info"}, 1, "--full takes no value", true},
        {{"info", "--password"}, 1, "--password needs a value (PW)", true},
        {{"crop", "trim", "--pages", "1", file, "-o", folder.join("r.pdf")},
         1,
         "crop takes every page, as the plug-in's command does; to crop some pages, kalvet-host set "
         "crop=trim "
         "media=trim FILE.pdf --pages=RANGE (or bleed)",
         true},
        {{"boxes", "--zoom=2", file}, 1, "boxes takes no option --zoom (--zoom is for render)", true},
        {{"about", "--dry-run"},
         1,
         "about takes no option --dry-run (--dry-run is for crop, set and undo)",
         true},
        {{"render", file, "-o", png, "--layout=spiral"},
         1,
         "--layout wants single, continuous or facing, not spiral",
         true},
        {{"render", file, "-o", png, "--zoom=0"}, 1, "bad value for --zoom: 0", true},
        {{"render", file}, 1, "render wants a PDF file and -o OUT.png", true},
        {{"render", file, "-o", png, "--page=9"}, 1, "render: the document has 3 pages", true},
        {{"choose", "KALVET:bogus", "--pages=1"},
         1,
         "choose takes no option --pages (--pages is for boxes, check, set and render)",
         true},
        {{"frobnicate", file}, 1, "unknown command frobnicate", true},
        {{"bxoes", file}, 1, "unknown command bxoes (did you mean boxes?)", true},
        {{"crop", "trim", file, "--dryrun"}, 1, "unknown option --dryrun (did you mean --dry-run?)", true},
        {{"crop", "trimm", file, "--dry-run"},
         1,
         "crop wants trim or bleed, not trimm (did you mean trim?)",
         true},
        {{"crop", "art", file, "--dry-run"}, 1, "crop wants trim or bleed, not art", true},
        {{"boxes", file, "--units=furlong"}, 1, "--units wants pt, in, mm or cm, not furlong", true},
        {{"crop", "trim", file, "--json", "-o", "-"},
         1,
         "--json and -o - both want standard output; write the result to a file",
         true},
        {{"crop", "trim", file, "--dry-run", "--via=bus"}, 1, "--via wants menu or button, not bus", true},
        {{}, 1, "no command given", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.arguments));
        const CommandResult result = kalvetHost(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_TRUE(contains(result.output, c.says)) << result.output;
        if (c.oneLineError) {
            // The two lines and nothing of the usage (a sanitizer build may add its summary after them).
            EXPECT_EQ(result.output.rfind("kalvet-host: " + c.says + "\ntry 'kalvet-host --help'\n", 0), 0u)
                << result.output;
            EXPECT_FALSE(contains(result.output, "usage:")) << result.output;
        }
    }
}

// A save interrupted by SIGTERM or Ctrl-C (SIGINT) removes its temporary file, says on standard error
// that it was interrupted and how far it got, and ends by the signal (a shell sees 128 + the signal);
// the target is never written. The signal is sent once the temporary file is there, that is during the
// save of a 100,000-page file.
TEST(CliCrop, AnInterruptedSaveLeavesNothingBehind) {
    kalvet_test::TempFolder source;
    const std::string input = kalvet_test::writeLargePdf(source.path(), 100000);
    for (int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        kalvet_test::TempFolder folder;
        const std::string out = folder.join("out.pdf");
        const std::string errors = source.join("errors.txt");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int told = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(told, STDERR_FILENO);
            execl(KALVET_HOST_PATH, KALVET_HOST_PATH, "crop", "trim", input.c_str(), "-o", out.c_str(),
                  "--quiet", static_cast<char*>(nullptr));
            _exit(127);
        }
        bool sent = false;
        int status = 0;
        for (int waited = 0; waited < 600000 && waitpid(child, &status, WNOHANG) == 0; ++waited) {
            if (!sent && !folder.entries().empty()) {
                kill(child, signalNumber);
                sent = true;
            }
            usleep(100);
        }
        if (!sent) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the save ended before its temporary file was seen";
        }
        ASSERT_EQ(waitpid(child, &status, WNOHANG), -1) << "the run ended";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_EQ(folder.entries(), std::vector<std::string>()) << "no temporary file, no output";
        EXPECT_EQ(kalvet_test::readBytes(errors),
                  "kalvet-host: interrupted while working on " + input +
                      " (1 of 1): the files reported saved are saved, every other file is as it was\n");
    }
}

// A batch killed outright (kill -9) at any moment leaves each target whole, either as it was or as the crop
// makes it, never a mix of the two and never missing, whether it saves in place or over older results;
// the next run finishes the batch and removes the temporary files the killed one left. The kills land at
// moments spread over the time a whole run took here (measured only to choose them).
TEST(CliCrop, ABatchKilledAtAnyMomentLeavesEachTargetItsOldOrItsNewBytes) {
    constexpr int kFiles = 200, kRounds = 8;
    kalvet_test::TempFolder work;
    const std::string sources = work.join("sources"), expected = work.join("expected");
    fs::create_directories(sources);
    fs::create_directories(expected);
    std::vector<std::string> names, oldBytes, newBytes;
    for (int i = 0; i < kFiles; ++i) {
        names.push_back("file-" + std::to_string(100 + i) + ".pdf");
        oldBytes.push_back(kalvet_test::boxedPdf(20, static_cast<unsigned>(i)));
        kalvet_test::writeBytes(sources + "/" + names.back(), oldBytes.back());
    }
    auto inputsIn = [&names](const std::string& folder) {
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back(folder + "/" + name);
        return paths;
    };
    auto crop = [](std::vector<std::string> inputs, const std::vector<std::string>& output) {
        std::vector<std::string> arguments = {
            "env",  "-u",   "XDG_CONFIG_HOME", "HOME=" + testHome(), KALVET_HOST_PATH,
            "crop", "trim", "--quiet"};
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        arguments.insert(arguments.end(), output.begin(), output.end());
        return arguments;
    };
    // The new bytes, as a whole run writes them (twice the same: the comparison below relies on it).
    const auto started = std::chrono::steady_clock::now();
    const CommandResult whole = kalvet_test::run(crop(inputsIn(sources), {"-o", expected}));
    const auto wholeRun = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    for (const std::string& name : names)
        newBytes.push_back(kalvet_test::readBytes(expected + "/" + name));
    ASSERT_NE(newBytes.front(), oldBytes.front());
    {
        kalvet_test::TempFolder again;
        ASSERT_EQ(kalvet_test::run(crop(inputsIn(sources), {"-o", again.path()})).exitCode, 0);
        ASSERT_EQ(kalvet_test::readBytes(again.join(names.back())), newBytes.back());
    }

    for (const bool inPlace : {true, false}) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(std::string(inPlace ? "--in-place" : "-o") + ", round " + std::to_string(round));
            kalvet_test::TempFolder targets;
            // In place the targets are the inputs; with -o they are older results, which the run replaces.
            for (int i = 0; i < kFiles; ++i)
                kalvet_test::writeBytes(targets.join(names[static_cast<size_t>(i)]),
                                        inPlace ? oldBytes[static_cast<size_t>(i)] : "an older result");
            const std::vector<std::string> arguments = inPlace
                                                           ? crop(inputsIn(targets.path()), {"--in-place"})
                                                           : crop(inputsIn(sources), {"-o", targets.path()});
            std::vector<char*> argv;
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                execv("/usr/bin/env", argv.data());
                _exit(127);
            }
            std::this_thread::sleep_for(wholeRun * (2 * round + 1) / (2 * kRounds));
            kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            int replaced = 0;
            for (size_t i = 0; i < names.size(); ++i) {
                const std::string target = targets.join(names[i]);
                ASSERT_TRUE(fs::exists(target)) << names[i];
                const std::string now = kalvet_test::readBytes(target);
                const bool isNew = now == newBytes[i];
                EXPECT_TRUE(isNew || now == (inPlace ? oldBytes[i] : std::string("an older result")))
                    << names[i] << ": " << now.size() << " bytes, neither the old nor the new ones";
                replaced += isNew ? 1 : 0;
            }
            SCOPED_TRACE(std::to_string(replaced) + " of the files were replaced when the run was killed");

            // The next run finishes the batch and takes away what the killed one left behind.
            const CommandResult next = kalvet_test::run(arguments);
            EXPECT_TRUE(next.exitCode == 0 || next.exitCode == 7) << next.output;
            const std::vector<std::string> left = targets.entries();
            if (replaced < kFiles) {
                EXPECT_EQ(left, std::vector<std::string>(names.begin(), names.end()));
            }
            for (size_t i = 0; i < names.size(); ++i)
                EXPECT_EQ(kalvet_test::readBytes(targets.join(names[i])), newBytes[i]) << names[i];
        }
    }
}

// serve answers every line of its input with one line of JSON on standard output, in order, with the
// plug-in loaded once: a job runs as the command would on its own (its --json report, its exit status),
// while a line that is no job, a usage mistake, a job that names standard input, serve within serve and
// a job that fails end that job alone, with the error in its answer. End of input ends serve with exit
// status 0. What a person reads goes to standard error; standard output holds the answers alone.
TEST(CliServe, AnswersEachJobOnOneLineAndABadOrFailedJobEndsThatJobAlone) {
    kalvet_test::TempFolder folder;
    const std::string out = folder.join("out"), a = folder.join("out/a.pdf");
    fs::create_directories(out);
    // A name outside ASCII, given in the job as a \u escape.
    kalvet_test::writeBytes(folder.join("\xc3\xa4.pdf"), kalvet_test::readBytes(fixture("mixed.pdf")));
    using nlohmann::json;
    struct Job {
        std::string line;
        int status;
        std::string error; // a part of the answer's "error", or "" for none
        std::function<void(const json& answer)> check;
    };
    auto quoted = [](const std::string& text) { return json(text).dump(); };
    const std::vector<Job> jobs = {
        {"[\"crop\", \"trim\", " + quoted(fixture("own-trimbox.pdf")) + ", \"-o\", " + quoted(a) + "]", 0, "",
         [&](const json& answer) {
             ASSERT_EQ(answer["report"].size(), 1u);
             EXPECT_EQ(answer["report"][0]["cropped"], 3);
             EXPECT_EQ(answer["report"][0]["saved"], a);
             EXPECT_EQ(answer["output"], "");
         }},
        {"crop trim a.pdf", 1, "a job is a JSON array of strings", nullptr},
        {"[\"crop\", \"trim\", 3]", 1, "holds something else, or its JSON is broken", nullptr},
        {"[\"crop\", \"trim\"] []", 1, "something follows it", nullptr},
        {"", 1, "a job is a JSON array of strings", nullptr},
        {"[]", 1, "the job is empty", nullptr},
        {"[\"crop\", \"trim\", " + quoted(fixture("not-a-pdf.pdf")) + ", \"-o\", " +
             quoted(folder.join("out/b.pdf")) + "]",
         2, "is not a PDF file",
         [&](const json& answer) {
             ASSERT_EQ(answer["report"].size(), 1u);
             EXPECT_EQ(answer["report"][0]["exit"], 2);
             EXPECT_FALSE(fs::exists(folder.join("out/b.pdf")));
         }},
        {"[\"crop\", \"trim\", " + quoted(fixture("own-trimbox.pdf")) + ", \"--dryrun\"]", 1,
         "unknown option --dryrun", nullptr},
        {"[\"serve\"]", 1, "serve does not run as a job of serve", nullptr},
        {"[\"crop\", \"trim\", \"-\", \"-o\", " + quoted(folder.join("out/c.pdf")) + "]", 1,
         "cannot read standard input", nullptr},
        {"[\"boxes\", " + quoted(fixture("own-trimbox.pdf")) + ", \"-o\", \"-\"]", 1, "takes no option -o",
         nullptr},
        {"[\"--language=DEU\", \"info\"]", 1, "--language is given to serve itself", nullptr},
        // The job after a failed one runs, and sees what the jobs before it saved.
        {"[\"crop\", \"trim\", " + quoted(a) + ", \"--in-place\"]", 7, "",
         [&](const json& answer) { EXPECT_EQ(answer["report"][0]["already_at_box"], 3); }},
        {"[\"boxes\", \"--pages=2\", " + quoted(folder.path() + "/") + " \"\\u00e4.pdf\"]", 1,
         "holds something else", nullptr},
        {"[\"boxes\", \"--pages=2\", \"" + folder.path() + "/\\u00e4.pdf\"]", 0, "",
         [&](const json& answer) {
             ASSERT_EQ(answer["report"].size(), 1u);
             EXPECT_EQ(answer["report"][0]["file"], folder.join("\xc3\xa4.pdf"));
             EXPECT_EQ(answer["report"][0]["pages"][0]["page"], 2);
         }},
        // Warnings are the answer's too, apart from errors.
        {"[\"boxes\", " + quoted(fixture("odd-trimboxes.pdf")) + ", \"--pages=1\"]", 0, "",
         [&](const json& answer) {
             ASSERT_FALSE(answer["warnings"].empty()) << answer;
             EXPECT_EQ(answer["warnings"][0],
                       fixture("odd-trimboxes.pdf") + ": page 1: /TrimBox [0 0 0 0] has no area");
         }},
        {"[\"info\"]", 0, "",
         [&](const json& answer) {
             EXPECT_EQ(answer["warnings"], json::array());
             EXPECT_TRUE(answer["report"].is_null());
             EXPECT_TRUE(contains(answer["output"].get<std::string>(), "extension:")) << answer;
         }},
    };
    std::string input;
    for (const Job& job : jobs)
        input += job.line + "\n";
    kalvet_test::writeBytes(folder.join("jobs"), input);
    const std::string host =
        std::string("env -u XDG_CONFIG_HOME HOME=") + testHome() + " " + KALVET_HOST_PATH;
    const CommandResult served = kalvet_test::run(
        {"sh", "-c", host + " serve < " + folder.join("jobs") + " 2> " + folder.join("errors")},
        kalvet_test::Streams::standardOutput);
    EXPECT_EQ(served.exitCode, 0) << served.output;
    std::vector<std::string> lines;
    std::istringstream answers(served.output);
    for (std::string line; std::getline(answers, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), jobs.size()) << served.output;
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(jobs[i].line);
        const json answer = json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(answer.is_discarded()) << lines[i];
        EXPECT_EQ(answer["status"], jobs[i].status) << lines[i];
        if (jobs[i].error.empty()) {
            EXPECT_TRUE(answer["error"].is_null()) << lines[i];
        } else {
            ASSERT_TRUE(answer["error"].is_string()) << lines[i];
            EXPECT_TRUE(contains(answer["error"].get<std::string>(), jobs[i].error)) << lines[i];
        }
        if (jobs[i].check)
            jobs[i].check(answer);
    }
    expectCropped(fixture("own-trimbox.pdf"), a, "TrimBox");
    // The messages went to standard error, each as kalvet-host tells it.
    EXPECT_TRUE(contains(kalvet_test::readBytes(folder.join("errors")),
                         "kalvet-host: serve does not run as a job of serve\n"));

    // No input: no answer, and the end at once.
    const CommandResult nothing =
        kalvet_test::run({"sh", "-c", host + " serve < /dev/null"}, kalvet_test::Streams::standardOutput);
    EXPECT_EQ(nothing.exitCode, 0);
    EXPECT_EQ(nothing.output, "");
    // serve's own command line is checked as any other.
    const CommandResult arguments = kalvetHost({"serve", "jobs.txt"});
    EXPECT_EQ(arguments.exitCode, 1);
    EXPECT_TRUE(contains(arguments.output, "serve takes no arguments")) << arguments.output;
}

// "-" reads the PDF from standard input and, as -o, writes the result to standard output; what a person
// reads then goes to standard error. The result is the input with the crop appended, and cropping it
// again gives the same bytes.
TEST(CliCrop, StandardInputToStandardOutput) {
    kalvet_test::TempFolder folder;
    const std::string out = folder.join("out.pdf"), again = folder.join("again.pdf");
    const std::string host =
        std::string("env -u XDG_CONFIG_HOME HOME=") + testHome() + " " + KALVET_HOST_PATH;
    CommandResult first = kalvet_test::run(
        {"sh", "-c", host + " crop trim - -o - < " + fixture("own-trimbox.pdf") + " > " + out});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(contains(first.output, "-: 3 pages, 3 cropped to their TrimBox")) << first.output;
    EXPECT_TRUE(contains(first.output, "saved standard output (incremental update)")) << first.output;
    const std::string original = kalvet_test::readBytes(fixture("own-trimbox.pdf"));
    const std::string cropped = kalvet_test::readBytes(out);
    EXPECT_EQ(cropped.compare(0, original.size(), original), 0);
    expectCropped(fixture("own-trimbox.pdf"), out, "TrimBox");

    CommandResult second =
        kalvet_test::run({"sh", "-c", host + " crop trim - -o - < " + out + " > " + again});
    ASSERT_EQ(second.exitCode, 7) << "nothing to change: " << second.output;
    EXPECT_TRUE(contains(second.output, "3 already at their TrimBox")) << second.output;
    EXPECT_EQ(kalvet_test::readBytes(again), cropped);

    CommandResult inPlace = kalvet_test::run({"sh", "-c", host + " crop trim - --in-place < " + out});
    EXPECT_EQ(inPlace.exitCode, 5) << inPlace.output;
    EXPECT_TRUE(contains(inPlace.output, "standard input cannot be saved in place")) << inPlace.output;
}

// render reads "-" and writes "-o -" as crop does: the PNG alone on standard output, what a person reads
// on standard error.
TEST(CliRender, StandardInputToStandardOutput) {
    kalvet_test::TempFolder folder;
    const std::string png = folder.join("view.png");
    const std::string host =
        std::string("env -u XDG_CONFIG_HOME HOME=") + testHome() + " " + KALVET_HOST_PATH;
    CommandResult result = kalvet_test::run(
        {"sh", "-c", host + " render - -o - --page=2 < " + fixture("own-trimbox.pdf") + " > " + png});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output, "wrote standard output: ")) << result.output;
    EXPECT_TRUE(contains(result.output, "page 2 of 3")) << result.output;
    const std::string bytes = kalvet_test::readBytes(png);
    EXPECT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << "standard output holds the PNG alone";
    EXPECT_TRUE(folder.entries().size() == 1) << "no temporary file is left behind";
}

TEST(CliMenus, ShowsTheMenuAsAPersonSeesItInEitherLanguage) {
    CommandResult empty = kalvetHost({"menus"}, kalvet_test::Streams::standardOutput);
    ASSERT_EQ(empty.exitCode, 0) << empty.output;
    EXPECT_TRUE(contains(empty.output, "with no document open\n"));
    EXPECT_TRUE(contains(empty.output, "Crop to TrimBox             (greyed)  KALVET:cropToTrimBox"))
        << empty.output;
    EXPECT_TRUE(contains(empty.output, "Kalvet\xE2\x80\xA6")) << empty.output;
    EXPECT_TRUE(contains(empty.output, "tool bar Editing: button Kalvet, help \"Kalvet\", icon 20 x 20"));

    CommandResult open = kalvetHost({"--language", "DEU", "menus", KALVET_SAMPLE_PDF});
    ASSERT_EQ(open.exitCode, 0) << open.output;
    EXPECT_TRUE(contains(open.output, "Auf TrimBox beschneiden               KALVET:cropToTrimBox"))
        << open.output;
    EXPECT_TRUE(contains(open.output, "TrimBox anzeigen")) << open.output;
}

// The English titles of the plug-in's command list, which kalvet-host's messages name, are the titles
// the plug-in gives its menu items in English.
TEST(CliMenus, TheCommandListsEnglishTitlesAreTheItemsEnglishTitles) {
    CommandResult menus = kalvetHost({"--language", "ENU", "menus"}, kalvet_test::Streams::standardOutput);
    ASSERT_EQ(menus.exitCode, 0) << menus.output;
    // An item's line: its indent, its check mark, its title padded, "(greyed)" when grey, its name.
    const std::regex itemLine(R"(^ *(\[x\] )? *(.*?\S) {2,}(\(greyed\) +)?(\S+)$)");
    std::map<std::string, std::string> titles;
    std::istringstream lines(menus.output);
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, match, itemLine))
            titles[match[4]] = match[2];
    for (const KalvetCommand& command : kKalvetCommands)
        EXPECT_EQ(titles[command.itemName], command.englishTitle) << command.itemName << " in\n"
                                                                  << menus.output;
}

TEST(CliMenus, ChooseByTitlesTogglesShowTrimBoxAndAboutShowsItsBox) {
    for (const char* expected : {"[x] Show TrimBox", "    Show TrimBox"}) {
        CommandResult chosen = kalvetHost({"choose", "Edit > Kalvet > Show TrimBox"});
        ASSERT_EQ(chosen.exitCode, 0) << chosen.output;
        EXPECT_TRUE(contains(kalvetHost({"menus"}).output, expected)) << expected;
    }
    CommandResult about = kalvetHost({"about"}, kalvet_test::Streams::standardOutput);
    ASSERT_EQ(about.exitCode, 0) << about.output;
    EXPECT_EQ(about.output,
              "Kalvet\n\nKalvet 1.60 crops pages to their TrimBox or BleedBox and shows the TrimBox of "
              "every page.\n\nCopyright \xC2\xA9 2019 Brenholt. All rights reserved.\n");
    CommandResult grey = kalvetHost({"choose", "KALVET:cropToTrimBox"});
    EXPECT_EQ(grey.exitCode, 3);
    EXPECT_TRUE(contains(grey.output, "is greyed out")) << grey.output;
}

TEST(CliProgress, ABarOnATerminalAndNothingInAPipe) {
    kalvet_test::TempFolder folder;
    std::string input = kalvet_test::writeLargePdf(folder.path(), 20000);
    CommandResult piped = kalvetHost({"crop", "trim", input, "--dry-run"});
    ASSERT_EQ(piped.exitCode, 0) << piped.output;
    EXPECT_EQ(piped.output.find('\r'), std::string::npos) << "no control characters in a pipe";

    // `script` runs the command on a terminal of its own and copies what it shows.
    std::string command = std::string("env -u XDG_CONFIG_HOME HOME=") + testHome() + " " + KALVET_HOST_PATH +
                          " crop trim " + input + " -o " + folder.join("out.pdf");
    CommandResult terminal = kalvet_test::run({"script", "-qec", command, "/dev/null"});
    ASSERT_EQ(terminal.exitCode, 0) << terminal.output;
    EXPECT_TRUE(contains(terminal.output, "opening ")) << terminal.output;
    EXPECT_TRUE(contains(terminal.output, "% cropping ")) << terminal.output;
    EXPECT_TRUE(contains(terminal.output, "saving ")) << terminal.output;
    EXPECT_TRUE(contains(terminal.output, "20000 pages, 10000 cropped")) << terminal.output;

    // In a terminal 50 columns wide, every redraw of the bar fits in 49, so that none wraps.
    CommandResult narrow = kalvet_test::run({"script", "-qec", "stty cols 50; " + command, "/dev/null"});
    ASSERT_EQ(narrow.exitCode, 0) << narrow.output;
    EXPECT_TRUE(contains(narrow.output, "% cropping ")) << narrow.output;
    size_t start = 0;
    for (size_t at = 0; at <= narrow.output.size(); ++at) {
        if (at < narrow.output.size() && narrow.output[at] != '\r' && narrow.output[at] != '\n')
            continue;
        const std::string piece = narrow.output.substr(start, at - start);
        if (piece.find("cropping ") != std::string::npos || piece.find("saving ") != std::string::npos) {
            EXPECT_LE(piece.size(), 49u) << piece;
        }
        start = at + 1;
    }

    // --quiet: no bar on a terminal either, and no summary.
    CommandResult quiet = kalvet_test::run({"script", "-qec", command + " --quiet", "/dev/null"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(quiet.output, "");
}

} // namespace
