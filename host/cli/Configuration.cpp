// What kalvet-host checks of a command line before any work: the command, the options it takes, its
// arguments, and how the options combine. Every mistake found here is a UsageError: one line, then
// "try 'kalvet-host --help'", exit status 1, whatever the command.
#include "Options.h"

#include "host/core/Translation.h"
#include "host/parse/BoxSetting.h"
#include "host/parse/Suggestion.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace cli {

using host::formatted;
using host::translated;

namespace {

void require(bool condition, const char* message) {
    if (!condition)
        throw UsageError(translated(message));
}

// The outputs of a command that writes a file for each of its `inputs`: exactly one of -o, --in-place
// and --dry-run (`oneMode` says so), and standard output for one result only, which --json cannot share.
void checkOutputs(const Options& options, size_t inputs, const char* oneMode) {
    const int modes = (options.output.empty() ? 0 : 1) + (options.inPlace ? 1 : 0) + (options.dryRun ? 1 : 0);
    require(modes == 1, oneMode);
    require(options.output != "-" || inputs == 1,
            N_("-o - writes one result to standard output; give one input"));
    require(!options.json || options.output != "-",
            N_("--json and -o - both want standard output; write the result to a file"));
}

void checkCrop(Options& options) {
    std::vector<std::string>& args = options.arguments;
    // The box as people type it (trim, TrimBox, trimbox), taken by its short name from here on.
    host::PageBox box = host::PageBox::media;
    if (args.size() >= 2 && pageBoxNamed(args[1], box) &&
        (box == host::PageBox::trim || box == host::PageBox::bleed))
        args[1] = box == host::PageBox::trim ? "trim" : "bleed";
    else if (args.size() >= 2)
        throw UsageError(formatted(translated("crop wants trim or bleed, not {1}"), {args[1]}) +
                         didYouMean(args[1], {"trim", "bleed"}));
    require(args.size() >= 3, N_("crop wants trim or bleed and at least one PDF file"));
    checkOutputs(options, args.size() - 2, N_("crop wants exactly one of -o, --in-place and --dry-run"));
}

LengthReading lengthReadingOf(const Options& options) {
    return lengthReading(options.units, options.settings.language);
}

// Whether `word` is written as NAME=..., NAME letters alone, and names no file: a box setting whose box
// is misspelt (trimm=crop), never a file.
bool misspeltSetting(const std::string& word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    for (size_t i = 0; i < equals; ++i)
        if (!std::isalpha(static_cast<unsigned char>(word[i])))
            return false;
    std::error_code error;
    return !std::filesystem::exists(word, error);
}

void checkSet(Options& options) {
    const std::vector<std::string>& args = options.arguments;
    const LengthReading reading = lengthReadingOf(options);
    options.boxSettings.clear();
    for (size_t i = 1; i < args.size(); ++i) {
        if (!looksLikeBoxSetting(args[i]) && !misspeltSetting(args[i]))
            break;
        // A word such as trimm=crop: the reader of box settings says why it is none.
        BoxSetting setting;
        std::string error;
        if (!parseBoxSetting(args[i], setting, error, reading))
            throw UsageError(error);
        options.boxSettings.push_back(setting);
    }
    const size_t settings = options.boxSettings.size();
    require(settings > 0, N_("set wants at least one box setting, such as trim=10,10,200,287mm"));
    require(args.size() >= 2 + settings, N_("set wants at least one PDF file after its box settings"));
    checkOutputs(options, args.size() - 1 - settings,
                 N_("set wants exactly one of -o, --in-place and --dry-run"));
}

// check's lengths, read in the units of --units.
void checkCheck(Options& options) {
    const LengthReading reading = lengthReadingOf(options);
    CheckSettings& check = options.check;
    std::string error;
    if (check.bleedAsked && !parseEdgeLengths(check.bleedText, check.bleed, error, reading))
        throw UsageError(error);
    if (std::find(options.given.begin(), options.given.end(), "--tolerance") != options.given.end()) {
        std::vector<double> points;
        if (!parseLengths(check.toleranceText, false, points, error, reading))
            throw UsageError(error);
        if (points.size() != 1)
            throw UsageError(
                formatted(translated("--tolerance wants one length, not {1}"), {check.toleranceText}));
        check.tolerance = points[0];
    }
}

void checkUndo(const Options& options) {
    require(options.arguments.size() >= 2, N_("undo wants at least one PDF file"));
    checkOutputs(options, options.arguments.size() - 1,
                 N_("undo wants exactly one of -o, --in-place and --dry-run"));
}

void checkArgumentCount(const Options& options, size_t least, size_t most, const char* message) {
    const size_t given = options.arguments.size() - 1;
    require(given >= least && given <= most, message);
}

} // namespace

void checkConfiguration(Options& options) {
    const std::string& word = options.arguments.front();
    options.command = findCommand(word);
    if (options.command == nullptr) {
        std::vector<std::string> names = {"help"};
        for (const CommandInfo& command : kCommandInfo)
            names.push_back(command.name);
        throw UsageError(formatted(translated("unknown command {1}"), {word}) + didYouMean(word, names));
    }
    const CommandInfo& command = *options.command;
    // The plug-in's command crops every page; cropping some is what set does.
    if (command.id == CommandId::crop &&
        std::find(options.given.begin(), options.given.end(), "--pages") != options.given.end())
        throw UsageError(
            translated("crop takes every page, as the plug-in's command does; to crop some pages, "
                       "kalvet-host set crop=trim media=trim FILE.pdf --pages=RANGE (or bleed)"));
    for (const std::string& name : options.given)
        if (!takesOption(command.id, name))
            throw UsageError(formatted(translated("{1} takes no option {2} ({2} is for {3})"),
                                       {command.name, name, commandsTakingOption(name)}));
    // Standard input can be read once, by any command.
    require(std::count(options.arguments.begin() + 1, options.arguments.end(), "-") <= 1,
            N_("standard input (-) can be read once"));
    switch (command.id) {
    case CommandId::crop:
        return checkCrop(options);
    case CommandId::undo:
        return checkUndo(options);
    case CommandId::set:
        return checkSet(options);
    case CommandId::boxes:
        return checkArgumentCount(options, 1, SIZE_MAX, N_("boxes wants at least one PDF file"));
    case CommandId::check:
        checkCheck(options);
        return checkArgumentCount(options, 1, SIZE_MAX, N_("check wants at least one PDF file"));
    case CommandId::render:
        checkArgumentCount(options, 1, 1, N_("render wants a PDF file and -o OUT.png"));
        return require(!options.output.empty(), N_("render wants a PDF file and -o OUT.png"));
    case CommandId::menus:
        return checkArgumentCount(options, 0, 1, N_("menus wants at most one PDF file"));
    case CommandId::choose:
        checkArgumentCount(options, 1, 2, N_("choose wants a menu item and at most one PDF file"));
        return require(options.arguments[1].find_first_not_of(" >") != std::string::npos,
                       N_("choose wants a menu item, by its titles (\"Edit > Kalvet > Show TrimBox\") or its "
                          "name"));
    case CommandId::about:
        return checkArgumentCount(options, 0, 0, N_("about takes no arguments"));
    case CommandId::info:
        return checkArgumentCount(options, 0, 0, N_("info takes no arguments"));
    case CommandId::serve:
        return checkArgumentCount(
            options, 0, 0, N_("serve takes no arguments: its jobs come on standard input, one a line"));
    }
}

} // namespace cli
