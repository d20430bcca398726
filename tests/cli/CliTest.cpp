// kalvet-host as a person meets it around its commands' own work: what a run leaves in the user's
// folders, the command line's conventions and its mistakes, the menus and the About box, and the progress
// bar. The commands' own cases are in their files (CropCommandTest.cpp, ServeCommandTest.cpp, ...).
#include "host/cli/CommandTable.h"
#include "plugin/CommandList.h"
#include "tests/support/KalvetHost.h"
#include "tests/support/LargePdf.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using kalvet_test::CommandResult;
using kalvet_test::contains;
using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using namespace kalvet_test::exit_codes;

namespace {

// A command line that the synopsis `synopsis` of the command table allows, each placeholder an example
// of its kind, with files in `folder` for the outputs: of words joined by "|" the first, of alternatives
// in parentheses the last (--dry-run, for the commands that save), what is in brackets, no standard
// input ("< JOBS").
std::vector<std::string> commandLineOf(const std::string& synopsis, const kalvet_test::TempFolder& folder) {
    const std::map<std::string, std::string> examples = {
        {"FILE.pdf", fixture("own-trimbox.pdf")}, {"OUT", folder.join("out.pdf")},
        {"OUT.png", folder.join("out.png")},      {"BOX=VALUE", "trim=crop"},
        {"ITEM", "KALVET:showTrimBox"},
    };
    std::vector<std::string> words;
    std::istringstream read(synopsis);
    for (std::string word; read >> word;) {
        if (word == "<") {
            read >> word;
            continue;
        }
        if (word.front() == '(') {
            std::string group = word;
            while (group.back() != ')' && read >> word)
                group += " " + word;
            std::istringstream last(
                group.substr(group.rfind("| ") + 2, group.size() - group.rfind("| ") - 3));
            for (std::string part; last >> part;)
                words.push_back(part);
            continue;
        }
        if (word.front() == '[' && word.back() == ']')
            word = word.substr(1, word.size() - 2);
        if (word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0)
            word.erase(word.size() - 3);
        word = word.substr(0, word.find('|'));
        words.push_back(word);
    }
    for (std::string& word : words) {
        if (word.front() == '-' || word.find_first_of("abcdefghijklmnopqrstuvwxyz") == 0)
            continue;
        const auto example = examples.find(word);
        if (example == examples.end())
            ADD_FAILURE() << "no example of " << word << " in " << synopsis;
        else
            word = example->second;
    }
    return words;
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
            const CommandResult result =
                kalvet_test::run(kalvet_test::kalvetHostCommand(command, {"HOME=" + home.path()}));
            ASSERT_EQ(result.exitCode, kOk) << result.output;
        }
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(documents))
            left.push_back(fs::relative(entry.path(), documents).generic_string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
    }
}

// The command table alone decides which program runs a command: kalvet-host runs each command the table
// gives a function of its own, without starting kalvet-host-run, and hands every other one on to
// kalvet-host-run with its command line. A copy of kalvet-host beside a stand-in for kalvet-host-run,
// which says that it started and with what, runs a command line of each command of the table, made from
// its synopsis there.
TEST(CliStartup, EachCommandRunsInTheProgramTheCommandTableNames) {
    const kalvet_test::TempFolder folder;
    const std::string front = folder.join("kalvet-host");
    fs::copy_file(kalvet_test::kalvetHostPath(), front);
    // The copy loads the document store's library from beside itself, as the one it was copied from.
    const fs::path store = fs::path(kalvet_test::kalvetHostPath()).parent_path() / "libkalvet-pdf.so";
    fs::create_symlink(store, folder.join("libkalvet-pdf.so"));
    const std::string standIn = folder.join("kalvet-host-run");
    kalvet_test::writeBytes(standIn, "#!/bin/sh\necho \"kalvet-host-run started: $*\"\n");
    fs::permissions(standIn, fs::perms::owner_exec, fs::perm_options::add);
    int inFront = 0, handedOn = 0;
    for (const cli::CommandInfo& command : cli::kCommandInfo) {
        const std::vector<std::string> arguments = commandLineOf(command.synopsis, folder);
        SCOPED_TRACE(kalvet_test::commandLine(arguments));
        ASSERT_EQ(arguments.front(), command.name);
        std::vector<std::string> line = kalvet_test::kalvetHostCommand(arguments);
        line.front() = front;
        const CommandResult result = kalvet_test::run(line);
        if (command.needsPlugin) {
            EXPECT_EQ(result.exitCode, kOk) << result.output;
            EXPECT_EQ(result.output,
                      "kalvet-host-run started: " + kalvet_test::commandLine(arguments) + "\n");
            ++handedOn;
        } else {
            EXPECT_FALSE(contains(result.output, "kalvet-host-run started")) << result.output;
            EXPECT_NE(result.exitCode, kUsageError) << "the command line reached the command\n"
                                                    << result.output;
            EXPECT_NE(result.exitCode, kPluginError) << result.output;
            ++inFront;
        }
    }
    EXPECT_GT(inFront, 0);
    EXPECT_GT(handedOn, 0);
}

TEST(CliUsage, MistakesGetAMessageAndTheirOwnExitCode) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    kalvet_test::TempFolder folder;
    const Case cases[] = {
        {{"crop", "trim", fixture("own-trimbox.pdf")},
         kUsageError,
         "exactly one of -o, --in-place and --dry-run"},
        {{"crop", "art", fixture("own-trimbox.pdf"), "--dry-run"}, kUsageError, "crop wants trim or bleed"},
        {{"crop", "trim", fixture("own-trimbox.pdf"), fixture("mixed.pdf"), "-o", folder.join("x.pdf")},
         kSaveError,
         "not written: with several files, -o names an existing folder"},
        {{"crop", "trim", folder.join("missing.pdf"), "--dry-run"}, kDocumentError, "cannot open"},
        {{"--plugin", folder.join("none.acroplugin"), "crop", "trim", fixture("own-trimbox.pdf"),
          "--dry-run"},
         kPluginError,
         "the plug-in was not loaded"},
        {{"crop", "trim", fixture("own-trimbox.pdf"), "-o", folder.join("no-folder/out.pdf")},
         kSaveError,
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
         kOk,
         "kalvet-host 1.60 — crops PDF pages to their TrimBox or BleedBox, and lists, checks and sets their "
         "page "
         "boxes, with the Kalvet plug-in\nthe test host of the Kalvet plug-in 1.60: it loads the plug-in",
         false},
        {{"info"}, kOk, " with the Kalvet plug-in\nplug-in:    ", false},
        {{"help"}, kOk, "usage: kalvet-host", false},
        {{"-h"}, kOk, "--box-tables", false},
        {{"--help"}, kOk, "exit status: 0 done", false},
        {{"crop", "trim", file, "--dry-run", "--via=button"}, kOk, "3 would be cropped", false},
        {{"crop", "trim", file, "--dry-run", "--via", "button"}, kOk, "3 would be cropped", false},
        {{"render", file, "-o", png, "--page", "2", "--zoom", "0.5"}, kOk, "page 2 of 3", false},
        {{"render", file, "-o=" + png, "--page=3"}, kOk, "page 3 of 3", false},
        {{"render", file, "-o", png, "--trace"}, kOk, "  AVPageViewGetFirstVisiblePageNum", false},
        {{"--", "boxes", file}, kOk, "1     TrimBox   own [36 36 576 756]", false},
        {{"menus", "--trace"}, kOk, "  AVAppGetActiveDoc", false},
        {{"--trace", "about"}, kOk, "host calls:", false},
        {{"boxes", "--", "-not-an-option.pdf"},
         kDocumentError,
         "cannot open -not-an-option.pdf: not found",
         false},
        {{"--bogus", "info"}, kUsageError, "unknown option --bogus (did you mean --boxes?)", true},
        {{"--full=yes", "info"}, kUsageError, "--full takes no value", true},
        {{"info", "--password"}, kUsageError, "--password needs a value (PW)", true},
        {{"crop", "trim", "--pages", "1", file, "-o", folder.join("r.pdf")},
         kUsageError,
         "crop takes every page, as the plug-in's command does; to crop some pages, kalvet-host set "
         "crop=trim "
         "media=trim FILE.pdf --pages=RANGE (or bleed)",
         true},
        {{"boxes", "--zoom=2", file},
         kUsageError,
         "boxes takes no option --zoom (--zoom is for render)",
         true},
        {{"about", "--dry-run"},
         kUsageError,
         "about takes no option --dry-run (--dry-run is for crop, set and undo)",
         true},
        {{"render", file, "-o", png, "--layout=spiral"},
         kUsageError,
         "--layout wants single, continuous or facing, not spiral",
         true},
        {{"render", file, "-o", png, "--zoom=0"}, kUsageError, "bad value for --zoom: 0", true},
        {{"render", file}, kUsageError, "render wants a PDF file and -o OUT.png", true},
        {{"render", file, "-o", png, "--page=9"}, kUsageError, "render: the document has 3 pages", true},
        {{"choose", "KALVET:bogus", "--pages=1"},
         kUsageError,
         "choose takes no option --pages (--pages is for boxes, check, set and render)",
         true},
        {{"frobnicate", file}, kUsageError, "unknown command frobnicate", true},
        {{"bxoes", file}, kUsageError, "unknown command bxoes (did you mean boxes?)", true},
        {{"crop", "trim", file, "--dryrun"},
         kUsageError,
         "unknown option --dryrun (did you mean --dry-run?)",
         true},
        {{"crop", "trimm", file, "--dry-run"},
         kUsageError,
         "crop wants trim or bleed, not trimm (did you mean trim?)",
         true},
        {{"crop", "art", file, "--dry-run"}, kUsageError, "crop wants trim or bleed, not art", true},
        {{"boxes", file, "--units=furlong"},
         kUsageError,
         "--units wants pt, in, mm or cm, not furlong",
         true},
        {{"crop", "trim", file, "--json", "-o", "-"},
         kUsageError,
         "--json and -o - both want standard output; write the result to a file",
         true},
        {{"crop", "trim", file, "--dry-run", "--via=bus"},
         kUsageError,
         "--via wants menu or button, not bus",
         true},
        {{}, kUsageError, "no command given", true},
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

TEST(CliMenus, ShowsTheMenuAsAPersonSeesItInEitherLanguage) {
    CommandResult empty = kalvetHost({"menus"}, kalvet_test::Streams::standardOutput);
    ASSERT_EQ(empty.exitCode, kOk) << empty.output;
    EXPECT_TRUE(contains(empty.output, "with no document open\n"));
    EXPECT_TRUE(contains(empty.output, "Crop to TrimBox             (greyed)  KALVET:cropToTrimBox"))
        << empty.output;
    EXPECT_TRUE(contains(empty.output, "Kalvet\xE2\x80\xA6")) << empty.output;
    EXPECT_TRUE(contains(empty.output, "tool bar Editing: button Kalvet, help \"Kalvet\", icon 20 x 20"));

    CommandResult open = kalvetHost({"--language", "DEU", "menus", KALVET_SAMPLE_PDF});
    ASSERT_EQ(open.exitCode, kOk) << open.output;
    EXPECT_TRUE(contains(open.output, "Auf TrimBox beschneiden               KALVET:cropToTrimBox"))
        << open.output;
    EXPECT_TRUE(contains(open.output, "TrimBox anzeigen")) << open.output;
}

// The English titles of the plug-in's command list, which kalvet-host's messages name, are the titles
// the plug-in gives its menu items in English.
TEST(CliMenus, TheCommandListsEnglishTitlesAreTheItemsEnglishTitles) {
    CommandResult menus = kalvetHost({"--language", "ENU", "menus"}, kalvet_test::Streams::standardOutput);
    ASSERT_EQ(menus.exitCode, kOk) << menus.output;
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
        ASSERT_EQ(chosen.exitCode, kOk) << chosen.output;
        EXPECT_TRUE(contains(kalvetHost({"menus"}).output, expected)) << expected;
    }
    CommandResult about = kalvetHost({"about"}, kalvet_test::Streams::standardOutput);
    ASSERT_EQ(about.exitCode, kOk) << about.output;
    EXPECT_EQ(about.output,
              "Kalvet\n\nKalvet 1.60 crops pages to their TrimBox or BleedBox and shows the TrimBox of "
              "every page.\n\nCopyright \xC2\xA9 2019 Brenholt. All rights reserved.\n");
    CommandResult grey = kalvetHost({"choose", "KALVET:cropToTrimBox"});
    EXPECT_EQ(grey.exitCode, kPluginError);
    EXPECT_TRUE(contains(grey.output, "is greyed out")) << grey.output;
}

TEST(CliProgress, ABarOnATerminalAndNothingInAPipe) {
    kalvet_test::TempFolder folder;
    std::string input = kalvet_test::writeLargePdf(folder.path(), 20000);
    CommandResult piped = kalvetHost({"crop", "trim", input, "--dry-run"});
    ASSERT_EQ(piped.exitCode, kOk) << piped.output;
    EXPECT_EQ(piped.output.find('\r'), std::string::npos) << "no control characters in a pipe";

    // `script` runs the command on a terminal of its own and copies what it shows.
    std::string command =
        kalvet_test::kalvetHostShellCommand({"crop", "trim", input, "-o", folder.join("out.pdf")});
    CommandResult terminal = kalvet_test::run({"script", "-qec", command, "/dev/null"});
    ASSERT_EQ(terminal.exitCode, kOk) << terminal.output;
    EXPECT_TRUE(contains(terminal.output, "opening ")) << terminal.output;
    EXPECT_TRUE(contains(terminal.output, "% cropping ")) << terminal.output;
    EXPECT_TRUE(contains(terminal.output, "saving ")) << terminal.output;
    EXPECT_TRUE(contains(terminal.output, "20000 pages, 10000 cropped")) << terminal.output;

    // In a terminal 50 columns wide, every redraw of the bar fits in 49, so that none wraps.
    CommandResult narrow = kalvet_test::run({"script", "-qec", "stty cols 50; " + command, "/dev/null"});
    ASSERT_EQ(narrow.exitCode, kOk) << narrow.output;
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
    ASSERT_EQ(quiet.exitCode, kOk) << quiet.output;
    EXPECT_EQ(quiet.output, "");
}

} // namespace
