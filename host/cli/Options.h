// The command line of kalvet-host: its commands, options and exit codes (ExitCode.h).
#pragma once

#include "Channel.h"
#include "CommandTable.h"
#include "ExitCode.h"
#include "host/core/Host.h"
#include "host/parse/BoxSetting.h"
#include "host/parse/Lengths.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace cli {

// How a command is chosen: the item in the Kalvet submenu, or the entry of the tool button's pop-up.
enum class Via { menu, button };

// The options of render, as the option table parsed them.
struct RenderSettings {
    host::PageLayout layout = host::PageLayout::singlePage;
    double zoom = 1.0;  // pixels per point
    int page = 1;       // --page: the page shown first, from 1
    bool sized = false; // --size given; otherwise the window fits what the layout shows
    int width = 900;    // --size
    int height = 1000;
    double timeout = 0;   // --timeout in seconds; 0: none
    long maxMemoryMb = 0; // --max-memory in megabytes; 0: none
    bool overlay = false; // --overlay: the plug-in's TrimBox outline shown for this run alone
    bool boxes = false;   // --boxes: the host outlines the five page boxes, with a legend
    std::string box;      // --box: the box each page is shown cut to ("TrimBox"); "" for the CropBox
};

// The options of check. The lengths are read once every option is, as a bare number takes --units.
struct CheckSettings {
    bool bleedAsked = false;   // --bleed given
    std::string bleedText;     // --bleed as written
    EdgeLengthsOption bleed;   // --bleed: the least bleed on each edge as the page is seen, in points
    std::string toleranceText; // --tolerance as written, "" when not given
    double tolerance = 1;      // --tolerance in points
    bool strict = false;       // --strict: a warning fails the file too
};

struct Options {
    std::string plugin;
    host::HostSettings settings = host::defaultHostSettings();
    bool trace = false;
    bool full = false;
    std::string password;
    // --password-file: passwords of particular files, by their paths as given.
    std::map<std::string, std::string> passwords;
    bool breakSignatures = false;
    bool boxTables = false; // --box-tables: every page's boxes before and after a crop
    bool sizes = false;     // --sizes: the sizes before and after a crop, by runs of like pages
    bool dryRun = false;
    bool force = false; // --force: set boxes even where the result breaks their nesting
    bool inPlace = false;
    Via via = Via::menu;
    std::string output;
    // The command word and its arguments, options taken out.
    std::vector<std::string> arguments;
    // The command, once the command line is checked (null before, and for help and --version).
    const CommandInfo* command = nullptr;
    // The options given, by their first form ("--pages"), in order.
    std::vector<std::string> given;
    RenderSettings render;
    CheckSettings check;
    std::string units; // --units: pt, in, mm or cm
    // set: the box settings that lead its arguments, read once the whole command line is.
    std::vector<BoxSetting> boxSettings;
    bool json = false;          // --json: boxes and crop report as JSON
    bool allPages = false;      // --all-pages: boxes shows every page, not runs of like pages
    std::string pages;          // --pages: a page range, as qpdf writes it ("" for every page)
    bool languageGiven = false; // --language was given; otherwise the locale chooses
    bool quiet = false;         // --quiet: errors only
    bool help = false;          // --help, -h or the command help
    bool version = false;       // --version
    // The process goes on after the command (a job of serve): documents are freed when they close,
    // not left to the end of the process.
    bool staysOpen = false;
};

// Where `cmake --install` puts the plug-in, under the prefix.
constexpr char kInstalledPlugin[] = "lib/kalvet/Kalvet.acroplugin";

// The folder holding the running program (from /proc/self/exe), or empty when it cannot be told.
std::filesystem::path programFolder();
// `relative` under the prefix kalvet-host is installed in (the folder above the one holding the
// program), or "" when no such file is there, as in a build folder.
std::string installedFile(const std::string& relative);
// The plug-in loaded without --plugin and $KALVET_PLUGIN: the installed one beside kalvet-host, else the
// one its build made.
std::string defaultPlugin();

// The whole --help text, made from the option table.
std::string usageText();

// Reads argv into `options`, each value typed as the option table says; raises UsageError for a
// mistake. Each option takes its value as --name=VALUE or --name VALUE; "--" ends the options; "-" is an
// argument.
void parseOptions(int argc, char** argv, Options& options);

// Whether the command `id` takes the option `name` (its first form, "--pages").
bool takesOption(CommandId id, const std::string& name);
// The commands that take the option `name`, as --help heads them ("boxes and render").
std::string commandsTakingOption(const std::string& name);

// Checks what was parsed before any work, as one whole: the command, the options it takes, its
// arguments and how the options combine. Raises UsageError with the first mistake.
void checkConfiguration(Options& options);

} // namespace cli
