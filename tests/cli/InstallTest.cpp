// kalvet-host as an installed program: `cmake --install` into a scratch prefix gives a kalvet-host that
// finds its plug-in on its own; the manual page and the bash completion know every option --help lists
// and nothing else, and the completion offers every menu item of the plug-in's command list.
#include "host/cli/CommandTable.h"
#include "plugin/CommandList.h"
#include "tests/support/KalvetHost.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using kalvet_test::CommandResult;
using namespace kalvet_test::exit_codes;

namespace {

const std::string kShare = KALVET_SOURCE_DIR "/host/cli/share";

// The options as --help lists them, -h included.
std::set<std::string> helpOptions() {
    const CommandResult help = kalvet_test::kalvetHost({"--help"});
    std::set<std::string> names = {"-h"};
    std::istringstream lines(help.output);
    std::string line;
    const std::regex option(R"(^  (-[a-z-]+)\b.*)");
    std::smatch match;
    while (std::getline(lines, line))
        if (std::regex_match(line, match, option))
            names.insert(match[1]);
    return names;
}

TEST(CliDocs, TheManualPageAndTheCompletionKnowEveryOptionOfHelp) {
    const std::set<std::string> help = helpOptions();
    ASSERT_GT(help.size(), 20u);

    // Manual page: the first bold word after each .TP of the OPTIONS section, "\-" read as "-".
    std::string page = kalvet_test::readBytes(kShare + "/kalvet-host.1");
    const size_t from = page.find(".SH OPTIONS"), to = page.find(".SH EXIT STATUS");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    std::string section = std::regex_replace(page.substr(from, to - from), std::regex(R"(\\-)"), "-");
    std::set<std::string> manual;
    const std::regex entry(R"(\\fB(-[a-z-]+)\\fR)");
    for (std::sregex_iterator it(section.begin(), section.end(), entry), end; it != end; ++it)
        manual.insert((*it)[1]);
    EXPECT_EQ(manual, help);

    // Completion: the words of its option list.
    const std::string script = kalvet_test::readBytes(kShare + "/kalvet-host.bash");
    std::smatch list;
    ASSERT_TRUE(std::regex_search(script, list, std::regex(R"(local options="([^"]*)\")")));
    std::set<std::string> completed = {"-h"};
    std::istringstream words(list[1].str());
    for (std::string word; words >> word;)
        completed.insert(word);
    EXPECT_EQ(completed, help);

    // groff reads the page without a warning.
    const CommandResult groff = kalvet_test::run({"groff", "-man", "-ww", "-z", kShare + "/kalvet-host.1"});
    EXPECT_EQ(groff.exitCode, 0) << groff.output;
    EXPECT_EQ(groff.output, "");
}

// The values an option allows and the commands, as --help lists them, are the ones the completion offers
// and the manual page names.
TEST(CliDocs, TheCompletionAndTheManualPageOfferTheValuesAndCommandsOfHelp) {
    const CommandResult help = kalvet_test::kalvetHost({"--help"});
    ASSERT_EQ(help.exitCode, kOk) << help.output;
    std::map<std::string, std::string> values; // "--units" -> "pt in mm cm"
    std::set<std::string> commands = {"help"};
    std::istringstream lines(help.output);
    const std::regex optionWithValues(R"(^  (--[a-z-]+) ([a-z]+(\|[a-z]+)+)\b.*)");
    const std::regex command(R"(^\s*(?:usage: )?kalvet-host \[options\] ([a-z]+)\b.*)");
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, match, optionWithValues))
            values[match[1]] = std::regex_replace(match[2].str(), std::regex(R"(\|)"), " ");
        if (std::regex_match(line, match, command))
            commands.insert(match[1]);
    }
    ASSERT_EQ(values.size(), 4u) << help.output;
    ASSERT_EQ(commands.size(), std::size(cli::kCommandInfo) + 1) << help.output; // and "help"

    const std::string script = kalvet_test::readBytes(kShare + "/kalvet-host.bash");
    const std::string page =
        std::regex_replace(kalvet_test::readBytes(kShare + "/kalvet-host.1"), std::regex(R"(\\-)"), "-");
    for (const auto& [option, allowed] : values) {
        SCOPED_TRACE(option);
        EXPECT_NE(script.find(option + ") COMPREPLY=($(compgen -W \"" + allowed + "\""), std::string::npos);
        const std::string inManual =
            "\\fB" + std::regex_replace(allowed, std::regex(" "), "\\fR|\\fB") + "\\fR";
        EXPECT_NE(page.find("\\fB" + option + "\\fR " + inManual), std::string::npos) << inManual;
    }
    std::smatch list;
    ASSERT_TRUE(std::regex_search(
        script, list,
        std::regex(R"re(if \[\[ -z \$command \]\]; then\s+COMPREPLY=\(\$\(compgen -W "([^"]*)")re")));
    std::set<std::string> completed;
    std::istringstream words(list[1].str());
    for (std::string word; words >> word;)
        completed.insert(word);
    EXPECT_EQ(completed, commands);
    // The manual page's synopsis names each command in bold: "\fBboxes\fR", "\fBcrop trim\fR".
    for (const std::string& word : commands)
        EXPECT_TRUE(page.find("\\fB" + word + "\\fR") != std::string::npos ||
                    page.find("\\fB" + word + " ") != std::string::npos)
            << word;
}

// The menu items the completion offers after `choose` are the items of the plug-in's command list, no
// more and no fewer.
TEST(CliDocs, TheCompletionOffersTheMenuItemsOfTheCommandList) {
    const std::string script = kalvet_test::readBytes(kShare + "/kalvet-host.bash");
    std::smatch choose;
    ASSERT_TRUE(std::regex_search(
        script, choose,
        std::regex(R"re(\$command == choose[^\n]*\n\s*COMPREPLY=\(\$\(compgen -W "([^"]*)")re")));
    std::set<std::string> completed;
    std::istringstream words(choose[1].str());
    for (std::string word; words >> word;)
        completed.insert(word);
    std::set<std::string> listed;
    for (const KalvetCommand& command : kKalvetCommands)
        listed.insert(command.itemName);
    EXPECT_EQ(completed, listed);
}

// What bash offers after each line, with the completion loaded as bash-completion loads it.
TEST(CliDocs, BashCompletesCommandsOptionsAndTheirValues) {
    const struct {
        const char* line;  // as typed; the last word is being completed
        const char* words; // as bash splits it into COMP_WORDS
        const char* offers;
    } cases[] = {
        {"kalvet-host ", "kalvet-host ''",
         "crop boxes check set undo render menus choose about info serve help"},
        {"kalvet-host render a.pdf --box t", "kalvet-host render a.pdf --box t", "trim"},
        {"kalvet-host crop ", "kalvet-host crop ''", "trim bleed"},
        {"kalvet-host --plugin x.acroplugin crop ", "kalvet-host --plugin x.acroplugin crop ''",
         "trim bleed"},
        {"kalvet-host --units ", "kalvet-host --units ''", "pt in mm cm"},
        {"kalvet-host --la", "kalvet-host --la", "--layout --language"},
        {"kalvet-host render a.pdf --layout f", "kalvet-host render a.pdf --layout f", "facing"},
        // bash splits words at ':'; the reply replaces the part after it.
        {"kalvet-host choose KALVET:sh", "kalvet-host choose KALVET : sh", "showTrimBox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string script = "source /usr/share/bash-completion/bash_completion; source " + kShare +
                                   "/kalvet-host.bash; COMP_WORDS=(" + c.words +
                                   "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE='" + c.line +
                                   "'; COMP_POINT=${#COMP_LINE}; _kalvet_host; echo \"${COMPREPLY[*]}\"";
        const CommandResult result = kalvet_test::run({"bash", "-c", script});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output, std::string(c.offers) + "\n");
    }
}

// The shared libraries `program` loads, by name, each with the file the dynamic loader takes for it
// (ldd), made canonical; "not found" for one it cannot find.
std::map<std::string, std::string> loadedLibraries(const std::string& program) {
    const CommandResult ldd = kalvet_test::run({"ldd", program}, kalvet_test::Streams::standardOutput);
    EXPECT_EQ(ldd.exitCode, 0) << ldd.output;
    std::map<std::string, std::string> libraries;
    std::istringstream lines(ldd.output);
    const std::regex found(R"(^\s*(\S+) => (.*) \(0x[0-9a-f]+\)$)"), missing(R"(^\s*(\S+) => not found$)");
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, match, found))
            libraries[match[1]] = std::filesystem::weakly_canonical(match[2].str()).string();
        else if (std::regex_match(line, match, missing))
            libraries[match[1]] = "not found";
    return libraries;
}

// The installed programs under `root` (a prefix, or /usr of an unpacked package) take the host's own
// libraries from root/lib/kalvet, where they were installed, and nothing from the build folder; the one
// that answers --help and lists boxes loads no GNUstep.
void expectLibrariesFromTheInstalledPlace(const std::string& root) {
    const std::string privateFolder = std::filesystem::canonical(root + "/lib/kalvet").string();
    const std::string build = std::filesystem::canonical(KALVET_BUILD_DIR).string();
    const struct {
        const char* program;
        std::vector<std::string> own; // the libraries of lib/kalvet it loads
        bool gnustep;
    } programs[] = {
        {"bin/kalvet-host", {"libkalvet-pdf.so"}, false},
        {"lib/kalvet/kalvet-host-run", {"libkalvet-pdf.so", "libkalvet_apple.so"}, true},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.program);
        std::map<std::string, std::string> libraries = loadedLibraries(root + "/" + p.program);
        for (const std::string& own : p.own)
            EXPECT_EQ(libraries[own], privateFolder + "/" + own);
        bool gnustep = false;
        for (const auto& [name, path] : libraries) {
            EXPECT_NE(path, "not found") << name;
            EXPECT_NE(path.rfind(build + "/", 0), 0u) << name << " => " << path;
            gnustep = gnustep || name.rfind("libgnustep-base.", 0) == 0 || name.rfind("libobjc.", 0) == 0;
        }
        EXPECT_EQ(gnustep, p.gnustep);
    }
}

// Installed under a prefix, kalvet-host loads the plug-in installed with it (not the build's) and crops
// the sample; the manual page and the completion are where man and bash look.
TEST(CliInstall, AnInstalledHostFindsItsPluginAndCrops) {
    kalvet_test::TempFolder prefix;
    const CommandResult install =
        kalvet_test::run({KALVET_CMAKE, "--install", KALVET_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.output;
    for (const char* file :
         {"share/man/man1/kalvet-host.1", "share/bash-completion/completions/kalvet-host",
          "share/locale/de/LC_MESSAGES/kalvet-host.mo", "lib/kalvet/Kalvet.acroplugin/Contents/Info.plist"})
        EXPECT_TRUE(kalvet_test::exists(prefix.join(file))) << file;

    expectLibrariesFromTheInstalledPlace(prefix.path());

    const std::string host = prefix.join("bin/kalvet-host");
    const CommandResult info = kalvet_test::run({"env", "-u", "KALVET_PLUGIN", host, "info"});
    ASSERT_EQ(info.exitCode, kOk) << info.output;
    EXPECT_NE(info.output.find("plug-in:    " + prefix.join("lib/kalvet/Kalvet.acroplugin")),
              std::string::npos)
        << info.output;
    const std::string out = prefix.join("sample-trimmed.pdf");
    const CommandResult crop =
        kalvet_test::run({"env", "-u", "KALVET_PLUGIN", host, "crop", "trim", KALVET_SAMPLE_PDF, "-o", out});
    EXPECT_EQ(crop.exitCode, kOk) << crop.output;
    EXPECT_NE(crop.output.find("3 cropped to their TrimBox"), std::string::npos) << crop.output;
    const CommandResult german = kalvet_test::run({"env", "-u", "KALVET_PLUGIN", host, "--language=DEU",
                                                   "crop", "trim", KALVET_SAMPLE_PDF, "--dry-run"});
    EXPECT_NE(german.output.find("3 würden auf ihre TrimBox beschnitten"), std::string::npos)
        << german.output;
}

} // namespace

namespace {

// The Debian package cpack makes of this build: its files unpacked into a scratch root as dpkg would
// install them, kalvet-host there crops the sample with the plug-in packed with it, and the package
// declares the libraries it needs.
TEST(CliInstall, TheDebianPackageCarriesAWorkingHost) {
    kalvet_test::TempFolder folder;
    const CommandResult pack = kalvet_test::run({KALVET_CPACK, "-G", "DEB", "-B", folder.join("out"),
                                                 "--config", KALVET_BUILD_DIR "/CPackConfig.cmake"});
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    const std::string deb = folder.join("out/kalvet-host_1.60_amd64.deb");
    ASSERT_TRUE(kalvet_test::exists(deb)) << pack.output;

    const CommandResult depends = kalvet_test::run({"dpkg-deb", "--field", deb, "Depends"});
    ASSERT_EQ(depends.exitCode, 0) << depends.output;
    for (const char* library : {"libgnustep-base", "libcairo2", "libicu", "libmujs", "fonts-dejavu-core"})
        EXPECT_NE(depends.output.find(library), std::string::npos) << library << " in " << depends.output;

    const std::string root = folder.join("root");
    const CommandResult unpack = kalvet_test::run({"dpkg-deb", "-x", deb, root});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output;
    for (const char* file :
         {"usr/share/man/man1/kalvet-host.1", "usr/share/bash-completion/completions/kalvet-host",
          "usr/share/locale/de/LC_MESSAGES/kalvet-host.mo"})
        EXPECT_TRUE(kalvet_test::exists(root + "/" + file)) << file;
    expectLibrariesFromTheInstalledPlace(root + "/usr");
    const std::string out = folder.join("sample-trimmed.pdf");
    const CommandResult crop =
        kalvet_test::run({"env", "-u", "KALVET_PLUGIN", "-u", "XDG_CONFIG_HOME", "HOME=" + folder.path(),
                          root + "/usr/bin/kalvet-host", "crop", "trim", KALVET_SAMPLE_PDF, "-o", out});
    EXPECT_EQ(crop.exitCode, kOk) << crop.output;
    EXPECT_NE(crop.output.find("3 cropped to their TrimBox"), std::string::npos) << crop.output;
    const CommandResult info =
        kalvet_test::run({"env", "-u", "KALVET_PLUGIN", root + "/usr/bin/kalvet-host", "info"});
    EXPECT_NE(info.output.find("plug-in:    " + root + "/usr/lib/kalvet/Kalvet.acroplugin"),
              std::string::npos)
        << info.output;
}

// README's examples of kalvet-host run as written, each in a folder of its own holding the files they
// name (copies of the sample), and succeed.
TEST(CliDocs, TheReadmesExamplesRunAsWritten) {
    const std::string readme = kalvet_test::readBytes(KALVET_SOURCE_DIR "/README.md");
    const std::string program = "build/release/kalvet-host";
    std::istringstream lines(readme);
    int examples = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("    " + program + " ", 0) != 0)
            continue;
        ++examples;
        SCOPED_TRACE(line);
        kalvet_test::TempFolder folder;
        for (const char* name : {"my.pdf", "a.pdf", "b.pdf", "c.pdf"})
            kalvet_test::writeBytes(folder.join(name), kalvet_test::readBytes(KALVET_SAMPLE_PDF));
        kalvet_test::makeFolder(folder.join("done"));
        // Every program the line runs is the one built here (a line may chain two, crop && undo).
        std::string command = line.substr(4);
        const std::string built = kalvet_test::kalvetHostPath();
        for (size_t at = command.find(program); at != std::string::npos;
             at = command.find(program, at + built.size()))
            command.replace(at, program.size(), built);
        const CommandResult result =
            kalvet_test::run({"sh", "-c",
                              "cd '" + folder.path() + "' && unset XDG_CONFIG_HOME && HOME='" +
                                  folder.path() + "' " + command});
        EXPECT_EQ(result.exitCode, kOk) << result.output;
        EXPECT_EQ(result.output.find("try 'kalvet-host --help'"), std::string::npos) << result.output;
    }
    EXPECT_GE(examples, 15) << "the examples are found";
}

// What README says the program prints, it prints: the size line it quotes, the two lines a crop
// prints per file, and the exit statuses --help lists, each with its number.
TEST(CliDocs, WhatTheReadmeSaysTheProgramPrintsItPrints) {
    const std::string readme = kalvet_test::readBytes(KALVET_SOURCE_DIR "/README.md");
    kalvet_test::TempFolder folder;
    auto host = [&folder](const std::vector<std::string>& arguments) {
        return kalvet_test::run(
            kalvet_test::kalvetHostCommand(arguments, {"HOME=" + folder.path(), "LC_ALL=C"}),
            kalvet_test::Streams::standardOutput);
    };

    const std::string sizes = "pages 1-2: 178 x 240 mm -> 148 x 210 mm";
    EXPECT_NE(readme.find("`" + sizes + "`"), std::string::npos);
    const CommandResult dryRun = host({"crop", "trim", KALVET_SAMPLE_PDF, "--dry-run", "--units=mm"});
    EXPECT_NE(dryRun.output.find("\n  " + sizes + "\n"), std::string::npos) << dryRun.output;

    EXPECT_NE(readme.find("`crop` prints two lines per file"), std::string::npos);
    const CommandResult crop = host({"crop", "trim", KALVET_SAMPLE_PDF, "-o", folder.join("out.pdf")});
    ASSERT_EQ(crop.exitCode, kOk) << crop.output;
    EXPECT_EQ(std::count(crop.output.begin(), crop.output.end(), '\n'), 2) << crop.output;

    // "Exit status: 0 done, 1 ..., 8 ...": the numbers each README and --help name, in order.
    auto statusNumbers = [](const std::string& text, const std::string& heading) {
        std::vector<int> numbers;
        const size_t start = text.find(heading);
        const size_t end = text.find("\n\n", start);
        if (start == std::string::npos)
            return numbers;
        const std::string list = text.substr(start + heading.size(), end - start - heading.size());
        std::istringstream items(list);
        for (std::string item; std::getline(items, item, ',');) {
            const size_t digit = item.find_first_not_of(" \n");
            if (digit != std::string::npos && std::isdigit(static_cast<unsigned char>(item[digit])))
                numbers.push_back(std::stoi(item.substr(digit)));
        }
        return numbers;
    };
    const CommandResult help = host({"--help"});
    const std::vector<int> listed = statusNumbers(help.output + "\n\n", "exit status:");
    ASSERT_GE(listed.size(), 8u) << help.output;
    for (size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i], static_cast<int>(i)) << "--help lists the statuses in order";
    EXPECT_EQ(statusNumbers(readme, "Exit status:"), listed);
}

// README's Python script for serve runs as written, with kalvet-host on the path, on a copy of the
// sample.
TEST(CliDocs, TheReadmesPythonScriptForServeRunsAsWritten) {
    const std::string readme = kalvet_test::readBytes(KALVET_SOURCE_DIR "/README.md");
    const size_t start = readme.find("```python\n");
    ASSERT_NE(start, std::string::npos);
    const size_t end = readme.find("```\n", start + 10);
    ASSERT_NE(end, std::string::npos);
    kalvet_test::TempFolder folder;
    kalvet_test::writeBytes(folder.join("a.pdf"), kalvet_test::readBytes(KALVET_SAMPLE_PDF));
    kalvet_test::makeFolder(folder.join("done"));
    kalvet_test::writeBytes(folder.join("serve.py"), readme.substr(start + 10, end - start - 10));
    const std::string programs = std::filesystem::path(kalvet_test::kalvetHostPath()).parent_path().string();
    const CommandResult result =
        kalvet_test::run({"sh", "-c",
                          "cd '" + folder.path() + "' && unset XDG_CONFIG_HOME && HOME='" + folder.path() +
                              "' PATH='" + programs + "':\"$PATH\" /usr/bin/python3 serve.py"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "3 pages cropped\n");
    EXPECT_TRUE(kalvet_test::exists(folder.join("done/a.pdf")));
}

} // namespace
