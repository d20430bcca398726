#include "Options.h"
#include "BoxTable.h"
#include "PageRange.h"
#include "host/core/Translation.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
    for (const char* known : kLanguages)
        if (code == known)
            return code;
    return std::string();
}

std::string tryHelp() {
    return std::string(translated("try 'kalvet-host --help'")) + "\n";
}

namespace {

// Hands the option to the command that reads it (render), as --name=value.
bool forCommand(const char* name, Options& options, const std::string& value, std::string&) {
    options.commandOptions.push_back(std::string(name) + "=" + value);
    return true;
}

// One option of kalvet-host: how it is written, whether it takes a value, what it does, and its line
// in --help. Parsing and --help read this one table, so a new option is one row.
struct OptionRow {
    const char* name;  // "--plugin"; "-o"
    const char* value; // the value's name in --help ("PATH"), or null for a switch
    const char* group; // the heading it is listed under in --help
    const char* help;  // its description in --help
    bool (*apply)(const OptionRow& option, Options& options, const std::string& value, std::string& error);
};

#define KALVET_SET(field)                                                                                    \
    [](const OptionRow&, Options& o, const std::string& v, std::string&) {                                   \
        field = v;                                                                                           \
        return true;                                                                                         \
    }
#define KALVET_SWITCH(field)                                                                                 \
    [](const OptionRow&, Options& o, const std::string&, std::string&) {                                     \
        field = true;                                                                                        \
        return true;                                                                                         \
    }
#define KALVET_RENDER                                                                                        \
    [](const OptionRow& s, Options& o, const std::string& v, std::string& e) {                               \
        return forCommand(s.name, o, v, e);                                                                  \
    }

const OptionRow kOptions[] = {
    {"-o", "OUT", N_("crop and render"),
     N_("the output file; for crop, a folder for several inputs (or one)"), KALVET_SET(o.output)},
    {"--in-place", nullptr, N_("crop"), N_("save over the input (never done without this option)"),
     KALVET_SWITCH(o.inPlace)},
    {"--dry-run", nullptr, N_("crop"), N_("say what would change and write nothing"),
     KALVET_SWITCH(o.dryRun)},
    {"--box-tables", nullptr, N_("crop"), N_("print every page's boxes before and after"),
     KALVET_SWITCH(o.boxTables)},
    {"--via", "menu|button", N_("crop"),
     N_("choose the command in the Kalvet submenu (default) or the button's pop-up"),
     [](const OptionRow&, Options& o, const std::string& v, std::string& e) {
         if (v != "menu" && v != "button") {
             e = formatted(translated("--via wants menu or button, not {1}"), {v});
             return false;
         }
         o.via = v == "menu" ? Via::menu : Via::button;
         return true;
     }},
    {"--full", nullptr, N_("crop"), N_("save as a full rewrite instead of an incremental update"),
     KALVET_SWITCH(o.full)},
    {"--break-signatures", nullptr, N_("crop"),
     N_("crop and save even where signatures or a certification stop verifying"),
     KALVET_SWITCH(o.breakSignatures)},
    {"--layout", "single|continuous|facing", N_("render"), N_("the page layout of the view"), KALVET_RENDER},
    {"--zoom", "Z", N_("render"), N_("pixels per point"), KALVET_RENDER},
    {"--page", "N", N_("render"), N_("the page shown first"), KALVET_RENDER},
    {"--pages", "RANGE", N_("boxes and render"),
     N_("only those pages, as qpdf writes them: 1-3,7,z (z and r1 are the last page); render shows "
        "consecutive pages whole, in a continuous view sized to fit them"),
     [](const OptionRow&, Options& o, const std::string& v, std::string& e) {
         o.pages = v;
         return pageRangeIsWellFormed(v, e);
     }},
    {"--size", "WxH", N_("render"), N_("the window; the first screenful is drawn"), KALVET_RENDER},
    {"--timeout", "SECONDS", N_("render"),
     N_("give up when the view is not drawn within this time (exit 8, nothing written)"), KALVET_RENDER},
    {"--max-memory", "MB", N_("render"),
     N_("give up when drawing would take more memory than this: the view's pixels and MuPDF's own (exit 8, "
        "nothing written)"),
     KALVET_RENDER},
    {"--units", "pt|in|mm|cm", N_("all commands"),
     N_("the units of sizes in box tables (render: the host's page units, for the labels)"),
     [](const OptionRow&, Options& o, const std::string& v, std::string& e) {
         SizeUnits units;
         if (!sizeUnitsNamed(v, units)) {
             e = formatted(translated("--units wants pt, in, mm or cm, not {1}"), {v});
             return false;
         }
         o.units = v;
         return true;
     }},
    {"--json", nullptr, N_("boxes and crop"),
     N_("the report as JSON on standard output, one object per file (schema in README)"),
     KALVET_SWITCH(o.json)},
    {"--quiet", nullptr, N_("all commands"), N_("print nothing but errors: no summary, warning or progress"),
     KALVET_SWITCH(o.quiet)},
    {"--password", "PW", N_("all commands"),
     N_("an encrypted file's user or owner password (the owner's lifts limits)"), KALVET_SET(o.password)},
    {"--plugin", "PATH", N_("all commands"),
     N_("the plug-in (default: $KALVET_PLUGIN, else the one installed beside kalvet-host, else the one its "
        "build made)"),
     KALVET_SET(o.plugin)},
    {"--language", "CODE", N_("all commands"),
     N_("the host's language, as the editor names it: ENU, DEU, FRA, ITA, ESP, NLD, SVE, DAN, SUO, NOR, PTB, "
        "JPN, KOR, CHS or CHT (default: DEU for a German locale, else ENU)"),
     [](const OptionRow&, Options& o, const std::string& v, std::string& e) {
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
    {"--host-version", "M.m", N_("all commands"), N_("host version (default 15.0)"),
     [](const OptionRow&, Options& o, const std::string& v, std::string& e) {
         if (!parseVersion(v, o.settings.versionMajor, o.settings.versionMinor)) {
             e = formatted(translated("--host-version wants MAJOR.MINOR, not {1}"), {v});
             return false;
         }
         return true;
     }},
    {"--table", "NAME=M.m", N_("all commands"), N_("offer the host table NAME at version M.m (repeatable)"),
     [](const OptionRow&, Options& o, const std::string& v, std::string& e) {
         const size_t equals = v.find('=');
         ASInt16 major = 0, minor = 0;
         if (equals == std::string::npos || !parseVersion(v.substr(equals + 1), major, minor)) {
             e = formatted(translated("--table wants NAME=MAJOR.MINOR, not {1}"), {v});
             return false;
         }
         o.settings.tableVersions[v.substr(0, equals)] = ASCalcVersion(major, minor);
         return true;
     }},
    {"--trace", nullptr, N_("all commands"), N_("print the host calls the plug-in made"),
     KALVET_SWITCH(o.trace)},
    {"--help", nullptr, N_("all commands"), N_("print this help and end (also -h, and the command help)"),
     KALVET_SWITCH(o.help)},
    {"--version", nullptr, N_("all commands"), N_("print the plug-in's and the host's versions and end"),
     KALVET_SWITCH(o.version)},
};

#undef KALVET_SET
#undef KALVET_SWITCH
#undef KALVET_RENDER

const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& option : kOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

const char kCommands[] =
    N_("usage: kalvet-host [options] crop trim|bleed FILE.pdf... (-o OUT | --in-place | --dry-run)\n"
       "       kalvet-host [options] boxes FILE.pdf...   each page's boxes\n"
       "       kalvet-host [options] render FILE.pdf -o OUT.png\n"
       "                                 the page view as the user sees it, as a PNG file\n"
       "       kalvet-host [options] menus [FILE.pdf]    the Kalvet menu and button as a person sees them\n"
       "       kalvet-host [options] choose ITEM [FILE.pdf]\n"
       "                                 choose a menu item by name (KALVET:showTrimBox) or by its titles\n"
       "                                 (\"Edit > Kalvet > Show TrimBox\")\n"
       "       kalvet-host [options] about               the About box\n"
       "       kalvet-host [options] info                load the plug-in and report it\n"
       "       kalvet-host help | --help | --version\n"
       "Options take their value as --name=VALUE or --name VALUE; -- ends the options.\n");

const char kExitStatus[] =
    N_("exit status: 0 done, 1 usage, 2 unreadable document or the command failed on it (nothing saved),\n"
       "  3 plug-in not loaded, 4 save failed (also an output folder that is missing, and for choose the\n"
       "  settings), 5 refused (the file's permissions or signatures, or an output that is the input or\n"
       "  read-only), 6 some of several files failed, 7 crop: done, but no page needed a change (nothing\n"
       "  appended; -o wrote an unchanged copy), 8 render: --timeout or --max-memory reached (nothing "
       "written)\n");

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

std::string usageText() {
    std::ostringstream text;
    text << translated(kCommands);
    for (const char* group : {N_("crop"), N_("boxes"), N_("render"), N_("boxes and crop"),
                              N_("boxes and render"), N_("crop and render"), N_("all commands")}) {
        bool heading = false;
        for (const OptionRow& option : kOptions) {
            if (std::strcmp(option.group, group) != 0)
                continue;
            if (!heading)
                text << formatted(translated("options for {1}:"), {translated(group)}) << "\n";
            heading = true;
            std::string left =
                std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
            text << left;
            if (left.size() < kHelpIndent)
                text << std::string(kHelpIndent - left.size(), ' ');
            else
                text << "\n" << std::string(kHelpIndent, ' ');
            text << wrapped(translated(option.help)) << "\n";
        }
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

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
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
            error = formatted(translated("unknown option {1}"), {name});
            return false;
        }
        std::string value;
        if (row->value == nullptr) {
            if (equals != std::string::npos) {
                error = formatted(translated("{1} takes no value"), {name});
                return false;
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            error = formatted(translated("{1} needs a value ({2})"), {name, row->value});
            return false;
        }
        if (!row->apply(*row, options, value, error))
            return false;
    }
    if (!options.arguments.empty() && options.arguments[0] == "help")
        options.help = true;
    if (options.arguments.empty() && !options.help && !options.version) {
        error = translated("no command given");
        return false;
    }
    return true;
}

} // namespace cli
