#include "Options.h"
#include "BoxTable.h"
#include "PageRange.h"
#include "Suggestion.h"
#include "host/core/Translation.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace cli {

using host::formatted;
using host::translated;

namespace {

bool parseVersion(const std::string& text, ASInt16& major, ASInt16& minor) {
    char* end = nullptr;
    long majorValue = std::strtol(text.c_str(), &end, 10);
    long minorValue = 0;
    if (end == text.c_str() || majorValue < 0 || majorValue > 0x7FFF)
        return false;
    if (*end == '.') {
        const char* minorText = end + 1;
        minorValue = std::strtol(minorText, &end, 10);
        if (end == minorText || minorValue < 0 || minorValue > 0x7FFF)
            return false;
    }
    if (*end != '\0')
        return false;
    major = static_cast<ASInt16>(majorValue);
    minor = static_cast<ASInt16>(minorValue);
    return true;
}

// The languages the editor runs in, by the codes it reports them with.
const char* const kLanguages[] = {"ENU", "DEU", "FRA", "ITA", "ESP", "NLD", "SVE", "DAN",
                                  "SUO", "NOR", "PTB", "JPN", "KOR", "CHS", "CHT"};

} // namespace

std::string editorLanguage(const std::string& value) {
    std::string code;
    for (char c : value)
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The two languages kalvet-host speaks also by their ISO 639-1 codes.
    if (code == "DE")
        return "DEU";
    if (code == "EN")
        return "ENU";
    for (const char* known : kLanguages)
        if (code == known)
            return code;
    return std::string();
}

namespace {

const char* const kViaValues[] = {"menu", "button", nullptr};
const char* const kLayoutValues[] = {"single", "continuous", "facing", nullptr};
const char* const kUnitValues[] = {"pt", "in", "mm", "cm", nullptr};
// An option whose values are these takes box names as people type them (TrimBox, trimbox).
const char* const kBoxValues[] = {"media", "crop", "bleed", "trim", "art", nullptr};

constexpr CommandSet kCrop = commandBit(CommandId::crop);
constexpr CommandSet kBoxes = commandBit(CommandId::boxes);
constexpr CommandSet kRender = commandBit(CommandId::render);
constexpr CommandSet kCheck = commandBit(CommandId::check);
constexpr CommandSet kUndo = commandBit(CommandId::undo);
constexpr CommandSet kSet = commandBit(CommandId::set);
// The commands that open a PDF file, and so may need its password.
constexpr CommandSet kOpenFiles = kCrop | kBoxes | kCheck | kRender | kUndo | kSet |
                                  commandBit(CommandId::menus) | commandBit(CommandId::choose);

// One option of kalvet-host: how it is written, the value it takes, which commands take it, what it
// does, and how its value is read into Options. Parsing, --help, the man page and the completion follow
// this one table (the last two held to it by a test), so a new option is one row.
struct OptionRow {
    const char* name;           // "--plugin"; "-o"
    const char* value;          // the value's name in --help ("PATH"), or null for a switch
    const char* const* allowed; // the values it allows, null-terminated; null when any value may do
    CommandSet commands;        // the commands that take it
    const char* help;           // its description in --help
    // Reads `value` (one of `allowed` when there is such a list) into `options`; false when the value is
    // wrong, with the reason in `error` or, left empty, the generic "bad value".
    bool (*apply)(Options& options, const std::string& value, std::string& error);
};

bool wholeNumber(const std::string& text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end != '\0' || errno != 0 || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool decimalNumber(const std::string& text, double low, double high, double& value) {
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0' || !(parsed >= low && parsed <= high))
        return false;
    value = parsed;
    return true;
}

// Reads a password file: each line either "PASSWORD", the password of every file, or
// "FILE<TAB>PASSWORD", the password of that file as the command line names it. The passwords are
// never shown.
bool readPasswordFile(const std::string& path, Options& options, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = formatted(translated("--password-file: cannot read {1}"), {path});
        return false;
    }
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            options.password = line;
        else
            options.passwords[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return true;
}

#define KALVET_SET(field)                                                                                    \
    [](Options& o, const std::string& v, std::string&) {                                                     \
        field = v;                                                                                           \
        return true;                                                                                         \
    }
#define KALVET_SWITCH(field)                                                                                 \
    [](Options& o, const std::string&, std::string&) {                                                       \
        field = true;                                                                                        \
        return true;                                                                                         \
    }

const OptionRow kOptions[] = {
    {"-o", "OUT", nullptr, kCrop | kSet | kUndo | kRender,
     N_("the output file; for crop, set and undo, a folder for several inputs (or one); - is standard "
        "output"),
     KALVET_SET(o.output)},
    {"--in-place", nullptr, nullptr, kCrop | kSet | kUndo,
     N_("save over the input (never done without this option)"), KALVET_SWITCH(o.inPlace)},
    {"--dry-run", nullptr, nullptr, kCrop | kSet | kUndo, N_("say what would change and write nothing"),
     KALVET_SWITCH(o.dryRun)},
    {"--box-tables", nullptr, nullptr, kCrop, N_("print every page's boxes before and after"),
     KALVET_SWITCH(o.boxTables)},
    {"--sizes", nullptr, nullptr, kCrop,
     N_("print the sizes of the cropped pages before and after, a line for each run of like pages "
        "(--dry-run prints them always)"),
     KALVET_SWITCH(o.sizes)},
    {"--via", "WAY", kViaValues, kCrop,
     N_("choose the command in the Kalvet submenu (default) or the button's pop-up"),
     [](Options& o, const std::string& v, std::string&) {
         o.via = v == "menu" ? Via::menu : Via::button;
         return true;
     }},
    {"--full", nullptr, nullptr, kCrop | kSet, N_("save as a full rewrite instead of an incremental update"),
     KALVET_SWITCH(o.full)},
    {"--break-signatures", nullptr, nullptr, kCrop | kSet,
     N_("change and save even where signatures or a certification stop verifying"),
     KALVET_SWITCH(o.breakSignatures)},
    {"--layout", "LAYOUT", kLayoutValues, kRender, N_("the page layout of the view"),
     [](Options& o, const std::string& v, std::string&) {
         o.render.layout = v == "continuous" ? host::PageLayout::continuous
                           : v == "facing"   ? host::PageLayout::facing
                                             : host::PageLayout::singlePage;
         return true;
     }},
    {"--zoom", "Z", nullptr, kRender, N_("pixels per point (0.05 to 16)"),
     [](Options& o, const std::string& v, std::string&) {
         return decimalNumber(v, 0.05, 16, o.render.zoom);
     }},
    {"--page", "N", nullptr, kRender, N_("the page shown first"),
     [](Options& o, const std::string& v, std::string&) {
         long page = 0;
         if (!wholeNumber(v, 1, 1000000000, page))
             return false;
         o.render.page = static_cast<int>(page);
         return true;
     }},
    {"--pages", "RANGE", nullptr, kBoxes | kCheck | kSet | kRender,
     N_("only those pages, as qpdf reads them: 1-3,7,z (z and r1 are the last page; :odd or :even may end "
        "the list); render shows consecutive pages whole, in a continuous view sized to fit them"),
     [](Options& o, const std::string& v, std::string& e) {
         o.pages = v;
         return pageRangeIsWellFormed(v, e);
     }},
    {"--boxes", nullptr, nullptr, kRender,
     N_("outline every page's MediaBox (grey), CropBox (black), BleedBox (blue), TrimBox (green) and ArtBox "
        "(orange), at least two pixels wide, with a legend naming the boxes the pages shown have and their "
        "sizes in the --units; the plug-in's red TrimBox outline is drawn as before when its setting is on"),
     [](Options& o, const std::string&, std::string&) {
         o.render.boxes = true;
         return true;
     }},
    {"--box", "BOX", kBoxValues, kRender,
     N_("show each page cut to that box instead of its CropBox, as Ghostscript's -dUseTrimBox does (a page "
        "without the box shows its CropBox)"),
     [](Options& o, const std::string& v, std::string&) {
         host::PageBox box = host::PageBox::media;
         if (!pageBoxNamed(v, box))
             return false;
         o.render.box = host::pageBoxName(box);
         return true;
     }},
    {"--bleed", "LENGTH", nullptr, kCheck,
     N_("the least bleed between the TrimBox and the BleedBox: 3mm, 0.125in, 9 (in --units, points without "
        "it), or four for the edges as the page is seen, left, bottom, right, top: 3,3,3,5mm"),
     [](Options& o, const std::string& v, std::string&) {
         o.check.bleedAsked = true;
         o.check.bleedText = v;
         return true;
     }},
    {"--tolerance", "LENGTH", nullptr, kCheck,
     N_("how far sizes and bleeds may fall short and still count as equal (default 1pt; a bare number is "
        "in --units)"),
     KALVET_SET(o.check.toleranceText)},
    {"--force", nullptr, nullptr, kSet,
     N_("set the boxes even where the result breaks their nesting (a TrimBox outside the BleedBox, say)"),
     KALVET_SWITCH(o.force)},
    {"--strict", nullptr, nullptr, kCheck, N_("a warning fails the file too (exit 9)"),
     KALVET_SWITCH(o.check.strict)},
    {"--size", "WxH", nullptr, kRender, N_("the window; the first screenful is drawn"),
     [](Options& o, const std::string& v, std::string&) {
         const size_t x = v.find('x');
         long width = 0, height = 0;
         if (x == std::string::npos || !wholeNumber(v.substr(0, x), 16, 20000, width) ||
             !wholeNumber(v.substr(x + 1), 16, 20000, height))
             return false;
         o.render.sized = true;
         o.render.width = static_cast<int>(width);
         o.render.height = static_cast<int>(height);
         return true;
     }},
    {"--timeout", "SECONDS", nullptr, kRender,
     N_("give up when the view is not drawn within this time (exit 8, nothing written)"),
     [](Options& o, const std::string& v, std::string&) {
         return decimalNumber(v, 0.001, 7 * 24 * 3600, o.render.timeout);
     }},
    {"--max-memory", "MB", nullptr, kRender,
     N_("give up when drawing would take more memory than this: the view's pixels and MuPDF's own (exit 8, "
        "nothing written)"),
     [](Options& o, const std::string& v, std::string&) {
         return wholeNumber(v, 1, 1L << 30, o.render.maxMemoryMb);
     }},
    {"--overlay", nullptr, nullptr, kRender,
     N_("show the plug-in's TrimBox outline for this run, whatever its saved setting: the plug-in runs with "
        "its default settings in a settings folder of the run's own, and the user's stay as they are"),
     KALVET_SWITCH(o.render.overlay)},
    {"--units", "UNITS", kUnitValues, kCrop | kBoxes | kCheck | kSet | kRender,
     N_("the units of sizes in box tables and reports, of the corners of the boxes boxes reports, and of "
        "numbers given without a unit (render: the host's page units, for the labels, and the sizes in the "
        "--boxes legend)"),
     KALVET_SET(o.units)},
    {"--json", nullptr, nullptr, kBoxes | kCheck | kCrop | kSet | kUndo,
     N_("the report as JSON on standard output, one object per file (schema in the manual page, "
        "kalvet-host(1))"),
     KALVET_SWITCH(o.json)},
    {"--all-pages", nullptr, nullptr, kBoxes,
     N_("a set of rows for every page, where the table otherwise shows a run of like pages once"),
     KALVET_SWITCH(o.allPages)},
    {"--quiet", nullptr, nullptr, kEveryCommand,
     N_("print nothing but errors: no summary, warning or progress"), KALVET_SWITCH(o.quiet)},
    {"--password", "PW", nullptr, kOpenFiles,
     N_("an encrypted file's user or owner password (the owner's lifts limits); it shows in the list of "
        "processes, which --password-file avoids"),
     KALVET_SET(o.password)},
    {"--password-file", "FILE", nullptr, kOpenFiles,
     N_("read the passwords from FILE: a line PASSWORD for every file, and lines FILE.pdf<TAB>PASSWORD for "
        "particular ones"),
     [](Options& o, const std::string& v, std::string& e) { return readPasswordFile(v, o, e); }},
    {"--plugin", "PATH", nullptr, kEveryCommand,
     N_("the plug-in (default: $KALVET_PLUGIN, else the one installed beside kalvet-host, else the one its "
        "build made)"),
     KALVET_SET(o.plugin)},
    {"--language", "CODE", nullptr, kEveryCommand,
     N_("the host's language, as the editor names it: ENU, DEU, FRA, ITA, ESP, NLD, SVE, DAN, SUO, NOR, PTB, "
        "JPN, KOR, CHS or CHT, in any case; de and en name DEU and ENU (default: DEU for a German locale, "
        "else "
        "ENU)"),
     [](Options& o, const std::string& v, std::string& e) {
         const std::string code = editorLanguage(v);
         if (!code.empty()) {
             o.settings.language = code;
             o.languageGiven = true;
             return true;
         }
         e = formatted(translated("--language wants a language of the editor such as ENU or DEU, not {1}"),
                       {v});
         return false;
     }},
    {"--host-version", "M.m", nullptr, kEveryCommand, N_("host version (default 15.0)"),
     [](Options& o, const std::string& v, std::string& e) {
         if (!parseVersion(v, o.settings.versionMajor, o.settings.versionMinor)) {
             e = formatted(translated("--host-version wants MAJOR.MINOR, not {1}"), {v});
             return false;
         }
         return true;
     }},
    {"--table", "NAME=M.m", nullptr, kEveryCommand,
     N_("offer the host table NAME at version M.m (repeatable)"),
     [](Options& o, const std::string& v, std::string& e) {
         const size_t equals = v.find('=');
         ASInt16 major = 0, minor = 0;
         if (equals == std::string::npos || !parseVersion(v.substr(equals + 1), major, minor)) {
             e = formatted(translated("--table wants NAME=MAJOR.MINOR, not {1}"), {v});
             return false;
         }
         o.settings.tableVersions[v.substr(0, equals)] = ASCalcVersion(major, minor);
         return true;
     }},
    {"--trace", nullptr, nullptr, kEveryCommand, N_("print the host calls the plug-in made"),
     KALVET_SWITCH(o.trace)},
    {"--help", nullptr, nullptr, kEveryCommand, N_("print this help and end (also -h, and the command help)"),
     KALVET_SWITCH(o.help)},
    {"--version", nullptr, nullptr, kEveryCommand, N_("print the plug-in's and the host's versions and end"),
     KALVET_SWITCH(o.version)},
};

#undef KALVET_SET
#undef KALVET_SWITCH

const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& option : kOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

// "a, b or c" for a null-terminated list.
std::string alternatives(const char* const* values) {
    std::string text;
    for (size_t i = 0; values[i] != nullptr; ++i)
        text += (i == 0                     ? std::string()
                 : values[i + 1] == nullptr ? translated(" or ")
                                            : std::string(", ")) +
                values[i];
    return text;
}

// "a|b|c" for an option with a list of values, else the value's name: how --help writes the value.
std::string valueForm(const OptionRow& option) {
    if (option.allowed == nullptr)
        return option.value;
    std::string text;
    for (size_t i = 0; option.allowed[i] != nullptr; ++i)
        text += (i == 0 ? "" : "|") + std::string(option.allowed[i]);
    return text;
}

bool allows(const OptionRow& option, const std::string& value) {
    for (size_t i = 0; option.allowed[i] != nullptr; ++i)
        if (value == option.allowed[i])
            return true;
    return false;
}

const char kOptionForms[] =
    N_("Options take their value as --name=VALUE or --name VALUE; -- ends the options.\n");

const char kExitStatus[] =
    N_("exit status: 0 done, 1 usage, 2 unreadable document or the command failed on it (nothing saved),\n"
       "  3 plug-in not loaded, 4 save failed (also an output folder that is missing, and for choose the\n"
       "  settings), 5 refused (the file's permissions or signatures, or an output that is the input or\n"
       "  read-only, or an object a save would write back changed), 6 some of several files failed,\n"
       "  7 crop and set: done, but no page needed a change (nothing appended; -o wrote an unchanged copy),\n"
       "  8 render: --timeout or --max-memory reached (nothing written),\n"
       "  9 check: a page breaks a rule (or has a warning, with --strict) and every file was checked; a\n"
       "  file that could not be read or has no page to check gives 2, or 6 among several, instead\n");

// Where the descriptions of --help start, and the width they wrap at.
constexpr size_t kHelpIndent = 26;
constexpr size_t kHelpWidth = 100;

// `text` broken between words into lines that end by kHelpWidth, the lines after the first indented to
// kHelpIndent.
std::string wrapped(const std::string& text) {
    std::string result, line;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (!line.empty() && kHelpIndent + characterCount(line) + 1 + characterCount(word) > kHelpWidth) {
            result += line + "\n" + std::string(kHelpIndent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return result + line;
}

} // namespace

namespace {

// The heading of the options `commands` take: "all commands", "crop", "boxes and render", ...
std::string commandsHeading(CommandSet commands) {
    if (commands == kEveryCommand)
        return translated("all commands");
    std::vector<std::string> names;
    for (const CommandInfo& command : kCommandInfo)
        if (commands & commandBit(command.id))
            names.push_back(command.name);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0                  ? std::string()
                 : i + 1 == names.size() ? translated(" and ")
                                         : std::string(", ")) +
                names[i];
    return text;
}

// `left` then `description` at kHelpIndent, or on the next line there when `left` reaches past it.
std::string helpLine(const std::string& left, const std::string& description) {
    std::string line = left;
    if (characterCount(left) < kHelpIndent)
        line += std::string(kHelpIndent - characterCount(left), ' ');
    else
        line += "\n" + std::string(kHelpIndent, ' ');
    return line + wrapped(description) + "\n";
}

} // namespace

bool takesOption(CommandId id, const std::string& name) {
    const OptionRow* row = findOption(name);
    return row != nullptr && (row->commands & commandBit(id)) != 0;
}

std::string commandsTakingOption(const std::string& name) {
    const OptionRow* row = findOption(name);
    return row != nullptr ? commandsHeading(row->commands) : std::string();
}

std::string usageText() {
    std::ostringstream text;
    const std::string usage = translated("usage: ");
    const std::string indent(characterCount(usage), ' ');
    bool first = true;
    for (const CommandInfo& command : kCommandInfo) {
        text << (first ? usage : indent) << "kalvet-host " << translated("[options]") << " "
             << translated(command.synopsis) << "\n"
             << std::string(kHelpIndent, ' ') << wrapped(translated(command.description)) << "\n";
        first = false;
    }
    text << indent << "kalvet-host help | --help | --version\n" << translated(kOptionForms);
    // The options, grouped by the commands that take them, in the order the groups first appear.
    std::vector<CommandSet> groups;
    for (const OptionRow& option : kOptions)
        if (std::find(groups.begin(), groups.end(), option.commands) == groups.end())
            groups.push_back(option.commands);
    for (CommandSet group : groups) {
        text << formatted(translated("options for {1}:"), {commandsHeading(group)}) << "\n";
        for (const OptionRow& option : kOptions)
            if (option.commands == group)
                text << helpLine(std::string("  ") + option.name +
                                     (option.value ? std::string(" ") + valueForm(option) : ""),
                                 translated(option.help));
    }
    text << translated(kExitStatus);
    return text.str();
}

std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

std::string installedFile(const std::string& relative) {
    const std::filesystem::path folder = programFolder();
    if (folder.empty())
        return std::string();
    // bin/kalvet-host, or lib/kalvet/kalvet-host-run: the prefix is one or two folders up.
    std::filesystem::path prefix = folder.parent_path();
    if (folder.filename() == "kalvet" && prefix.filename() == "lib")
        prefix = prefix.parent_path();
    const std::filesystem::path file = prefix / relative;
    std::error_code error;
    return std::filesystem::exists(file, error) ? file.string() : std::string();
}

std::string defaultPlugin() {
    const std::string installed = installedFile(kInstalledPlugin);
    return installed.empty() ? KALVET_DEFAULT_PLUGIN : installed;
}

void parseOptions(int argc, char** argv, Options& options) {
    const char* plugin = std::getenv("KALVET_PLUGIN");
    options.plugin = plugin != nullptr ? plugin : defaultPlugin();
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
            options.arguments.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h") {
            options.help = true;
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionRow* row = findOption(name);
        if (row == nullptr) {
            std::vector<std::string> names;
            for (const OptionRow& option : kOptions)
                names.push_back(option.name);
            throw UsageError(formatted(translated("unknown option {1}"), {name}) + didYouMean(name, names));
        }
        std::string value;
        if (row->value == nullptr) {
            if (equals != std::string::npos)
                throw UsageError(formatted(translated("{1} takes no value"), {name}));
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            throw UsageError(formatted(translated("{1} needs a value ({2})"), {name, valueForm(*row)}));
        }
        if (host::PageBox box; row->allowed == kBoxValues && pageBoxNamed(value, box))
            value = kBoxValues[static_cast<int>(box)];
        if (row->allowed != nullptr && !allows(*row, value)) {
            std::vector<std::string> known;
            for (const char* const* allowed = row->allowed; *allowed != nullptr; ++allowed)
                known.emplace_back(*allowed);
            throw UsageError(
                formatted(translated("{1} wants {2}, not {3}"), {name, alternatives(row->allowed), value}) +
                didYouMean(value, known));
        }
        std::string error;
        if (!row->apply(options, value, error))
            throw UsageError(error.empty() ? formatted(translated("bad value for {1}: {2}"), {name, value})
                                           : error);
        options.given.push_back(row->name);
    }
    if (!options.arguments.empty() && options.arguments[0] == "help")
        options.help = true;
    if (options.arguments.empty() && !options.help && !options.version)
        throw UsageError(translated("no command given"));
}

} // namespace cli
