// kalvet-host crop as a prepress user meets it: the shipped plug-in loaded, files cropped through its
// menu item or tool button, summaries, safe outputs and clear exit codes, runs interrupted or killed,
// standard input and output. Results are read back by qpdf and poppler.
#include "CropReadBack.h"

#include "tests/support/Corpus.h"
#include "tests/support/KalvetHost.h"
#include "tests/support/LargePdf.h"
#include "tests/support/QpdfReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using kalvet_test::CommandResult;
using kalvet_test::contains;
using kalvet_test::expectCropped;
using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using namespace kalvet_test::exit_codes;

namespace {

TEST(CliCrop, SampleThroughTheMenuAndThroughTheToolButton) {
    for (const char* via : {"menu", "button"}) {
        SCOPED_TRACE(via);
        kalvet_test::TempFolder folder;
        std::string out = folder.join("sample-trimmed.pdf");
        CommandResult result = kalvetHost({"crop", "trim", KALVET_SAMPLE_PDF, "-o", out, "--via", via},
                                          kalvet_test::Streams::standardOutput);
        ASSERT_EQ(result.exitCode, kOk) << result.output;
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
    ASSERT_EQ(dryRun.exitCode, kOk) << dryRun.output;
    EXPECT_TRUE(contains(dryRun.output,
                         "\n  pages 1-2: 178 x 240 mm -> 148 x 210 mm\n  page 3: 240 x 129 mm -> "
                         "210 x 99 mm\n"))
        << dryRun.output;
    kalvet_test::TempFolder folder;
    CommandResult saved = kalvetHost(
        {"crop", "trim", fixture("both-boxes.pdf"), "-o", folder.join("out.pdf"), "--sizes", "--units=in"});
    ASSERT_EQ(saved.exitCode, kOk) << saved.output;
    EXPECT_TRUE(contains(saved.output, "  page 1: 8.611 x 11.944 in -> 8.222 x 11.556 in\n")) << saved.output;
    CommandResult plain =
        kalvetHost({"crop", "trim", fixture("both-boxes.pdf"), "-o", folder.join("plain.pdf")});
    EXPECT_FALSE(contains(plain.output, " -> ")) << "sizes only when asked for\n" << plain.output;
}

TEST(CliCrop, SummaryTellsWhyPagesWereLeftAloneAndPagesPrintsTheTables) {
    kalvet_test::TempFolder folder;
    CommandResult summary = kalvetHost({"crop", "trim", fixture("mixed.pdf"), "--dry-run"});
    ASSERT_EQ(summary.exitCode, kOk) << summary.output;
    EXPECT_TRUE(contains(summary.output,
                         "7 pages, 4 would be cropped to their TrimBox, 3 left alone (2 without a "
                         "TrimBox, 1 with the TrimBox only inherited)"))
        << summary.output;
    EXPECT_TRUE(folder.entries().empty());

    CommandResult tables = kalvetHost({"crop", "bleed", fixture("mixed.pdf"), "--dry-run", "--box-tables"});
    ASSERT_EQ(tables.exitCode, kOk) << tables.output;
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
    ASSERT_EQ(moved.exitCode, kOk) << moved.output;
    EXPECT_TRUE(contains(moved.output, warning)) << moved.output;
    kalvet_test::TempFolder folder;
    const std::string kept = folder.join("kept.pdf"), cropped = folder.join("cropped.pdf");
    ASSERT_EQ(kalvetHost({"set", "trim=bleed-9", fixture("mixed.pdf"), "--pages=5", "-o", kept}).exitCode,
              kOk);
    CommandResult crop = kalvetHost({"crop", "bleed", kept, "-o", cropped});
    ASSERT_EQ(crop.exitCode, kOk) << crop.output;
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
    EXPECT_TRUE(result.exitCode == kOk || result.exitCode == kSomeFilesFailed) << result.output;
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
    ASSERT_EQ(crop.exitCode, kOk) << crop.output;
    EXPECT_TRUE(contains(crop.output, "1 page, 1 cropped to their TrimBox")) << crop.output;
    EXPECT_TRUE(contains(crop.output, "the page tree is 100000 levels deep")) << crop.output;
    const CommandResult boxes = kalvetHost({"boxes", out});
    ASSERT_EQ(boxes.exitCode, kOk) << boxes.output;
    EXPECT_TRUE(contains(boxes.output, "1     MediaBox  own [36 36 576 756]")) << boxes.output;
    const CommandResult render = kalvetHost({"render", out, "-o", folder.join("view.png")});
    EXPECT_EQ(render.exitCode, kOk) << render.output;
    EXPECT_TRUE(contains(render.output, "page 1 of 1")) << render.output;
}

TEST(CliCrop, HundredThousandPagesCroppedCorrectly) {
    kalvet_test::TempFolder folder;
    std::string input = kalvet_test::writeLargePdf(folder.path(), 100000);
    std::string out = folder.join("out.pdf");
    CommandResult result = kalvetHost({"crop", "trim", input, "-o", out});
    ASSERT_EQ(result.exitCode, kOk) << result.output;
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
        EXPECT_EQ(result.exitCode, kDocumentError) << result.output;
        EXPECT_TRUE(contains(result.output, "\"Crop to TrimBox\" failed at page 2: ")) << result.output;
        EXPECT_TRUE(contains(result.output, "nothing was saved")) << result.output;
        EXPECT_TRUE(folder.entries().empty()) << "no output and no temporary file";
    }

    // An output that existed stays as it was.
    kalvet_test::writeBytes(out, "kept");
    EXPECT_EQ(kalvetHost({"crop", "trim", fixture("bad-kid.pdf"), "-o", out}).exitCode, kDocumentError);
    EXPECT_EQ(kalvet_test::readBytes(out), "kept");
}

TEST(CliOutput, TheInputIsOverwrittenOnlyWithInPlace) {
    kalvet_test::TempFolder folder;
    std::string input = folder.join("job.pdf");
    fs::copy_file(fixture("own-trimbox.pdf"), input);
    std::string original = kalvet_test::readBytes(input);
    for (const std::string& output : {input, folder.path() + "/./job.pdf"}) {
        CommandResult refused = kalvetHost({"crop", "trim", input, "-o", output});
        EXPECT_EQ(refused.exitCode, kRefused) << refused.output;
        EXPECT_TRUE(contains(refused.output, "is the input file; add --in-place")) << refused.output;
        EXPECT_EQ(kalvet_test::readBytes(input), original);
    }
    CommandResult inPlace = kalvetHost({"crop", "trim", input, "--in-place"});
    ASSERT_EQ(inPlace.exitCode, kOk) << inPlace.output;
    expectCropped(fixture("own-trimbox.pdf"), input, "TrimBox");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"job.pdf"});
}

TEST(CliOutput, AReadOnlyOutputIsRefusedAndASymbolicLinkIsWrittenThrough) {
    kalvet_test::TempFolder folder;
    std::string readOnly = folder.join("read-only.pdf");
    kalvet_test::writeBytes(readOnly, "keep me");
    kalvet_test::markReadOnly(readOnly);
    CommandResult refused = kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), "-o", readOnly});
    EXPECT_EQ(refused.exitCode, kRefused) << refused.output;
    EXPECT_TRUE(contains(refused.output, "is read-only")) << refused.output;
    EXPECT_EQ(kalvet_test::readBytes(readOnly), "keep me");

    std::string target = folder.join("target.pdf");
    std::string link = folder.join("link.pdf");
    kalvet_test::writeBytes(target, "old");
    fs::create_symlink("target.pdf", link);
    CommandResult written = kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), "-o", link});
    ASSERT_EQ(written.exitCode, kOk) << written.output;
    EXPECT_TRUE(fs::is_symlink(link));
    expectCropped(fixture("own-trimbox.pdf"), target, "TrimBox");
}

TEST(CliCrop, SeveralFilesOneFailingStopsNeitherTheOthersNorTheSummary) {
    kalvet_test::TempFolder folder;
    std::string outputs = folder.join("out");
    fs::create_directory(outputs);
    CommandResult result = kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), fixture("bad-kid.pdf"),
                                       fixture("not-a-pdf.pdf"), fixture("mixed.pdf"), "-o", outputs});
    EXPECT_EQ(result.exitCode, kSomeFilesFailed) << result.output;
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

// One file into an existing folder: the folder takes it under its own name.
TEST(CliCrop, OneFileIntoAFolder) {
    kalvet_test::TempFolder folder;
    CommandResult result = kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), "-o", folder.path()});
    ASSERT_EQ(result.exitCode, kOk) << result.output;
    expectCropped(fixture("own-trimbox.pdf"), folder.join("own-trimbox.pdf"), "TrimBox");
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
        const std::vector<std::string> command =
            kalvet_test::kalvetHostCommand({"crop", "trim", input, "-o", out, "--quiet"});
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int told = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(told, STDERR_FILENO);
            execv(argv[0], argv.data());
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
        std::vector<std::string> arguments = {"crop", "trim", "--quiet"};
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        arguments.insert(arguments.end(), output.begin(), output.end());
        return kalvet_test::kalvetHostCommand(arguments);
    };
    // The new bytes, as a whole run writes them (twice the same: the comparison below relies on it).
    const auto started = std::chrono::steady_clock::now();
    const CommandResult whole = kalvet_test::run(crop(inputsIn(sources), {"-o", expected}));
    const auto wholeRun = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(whole.exitCode, kOk) << whole.output;
    for (const std::string& name : names)
        newBytes.push_back(kalvet_test::readBytes(expected + "/" + name));
    ASSERT_NE(newBytes.front(), oldBytes.front());
    {
        kalvet_test::TempFolder again;
        ASSERT_EQ(kalvet_test::run(crop(inputsIn(sources), {"-o", again.path()})).exitCode, kOk);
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
                execv(argv[0], argv.data());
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
            EXPECT_TRUE(next.exitCode == kOk || next.exitCode == kNothingToChange) << next.output;
            const std::vector<std::string> left = targets.entries();
            if (replaced < kFiles) {
                EXPECT_EQ(left, std::vector<std::string>(names.begin(), names.end()));
            }
            for (size_t i = 0; i < names.size(); ++i)
                EXPECT_EQ(kalvet_test::readBytes(targets.join(names[i])), newBytes[i]) << names[i];
        }
    }
}

// "-" reads the PDF from standard input and, as -o, writes the result to standard output; what a person
// reads then goes to standard error. The result is the input with the crop appended, and cropping it
// again gives the same bytes.
TEST(CliCrop, StandardInputToStandardOutput) {
    kalvet_test::TempFolder folder;
    const std::string out = folder.join("out.pdf"), again = folder.join("again.pdf");
    const std::string cropStandardInput = kalvet_test::kalvetHostShellCommand({"crop", "trim", "-"});
    CommandResult first = kalvet_test::run(
        {"sh", "-c", cropStandardInput + " -o - < " + fixture("own-trimbox.pdf") + " > " + out});
    ASSERT_EQ(first.exitCode, kOk) << first.output;
    EXPECT_TRUE(contains(first.output, "-: 3 pages, 3 cropped to their TrimBox")) << first.output;
    EXPECT_TRUE(contains(first.output, "saved standard output (incremental update)")) << first.output;
    const std::string original = kalvet_test::readBytes(fixture("own-trimbox.pdf"));
    const std::string cropped = kalvet_test::readBytes(out);
    EXPECT_EQ(cropped.compare(0, original.size(), original), 0);
    expectCropped(fixture("own-trimbox.pdf"), out, "TrimBox");

    CommandResult second =
        kalvet_test::run({"sh", "-c", cropStandardInput + " -o - < " + out + " > " + again});
    ASSERT_EQ(second.exitCode, kNothingToChange) << "nothing to change: " << second.output;
    EXPECT_TRUE(contains(second.output, "3 already at their TrimBox")) << second.output;
    EXPECT_EQ(kalvet_test::readBytes(again), cropped);

    CommandResult inPlace = kalvet_test::run({"sh", "-c", cropStandardInput + " --in-place < " + out});
    EXPECT_EQ(inPlace.exitCode, kRefused) << inPlace.output;
    EXPECT_TRUE(contains(inPlace.output, "standard input cannot be saved in place")) << inPlace.output;
}

} // namespace
