// The command line of kalvet-host: its commands, options and exit codes.
#pragma once

#include "host/core/Host.h"

#include <string>
#include <vector>

namespace cli {

// Exit codes, one per kind of failure.
enum ExitCode {
    kOk = 0,
    kUsageError = 1,      // the command line is wrong
    kDocumentError = 2,   // a file is missing or is not a readable PDF
    kPluginError = 3,     // the plug-in did not load, or lacks the menu item or button asked for
    kSaveError = 4,       // the result could not be written
    kCommandFailed = 5,   // the command raised a host exception: nothing was written
    kOutputRefused = 6,   // the output would overwrite the input, or is read-only
    kSomeFilesFailed = 7, // of several files, some failed (each says why); the others were saved
};

// How a command is chosen: the item in the Kalvet submenu, or the entry of the tool button's pop-up.
enum class Via { menu, button };

struct Options {
    std::string plugin;
    host::HostSettings settings = host::defaultHostSettings();
    bool trace = false;
    bool full = false;
    bool pages = false;
    bool dryRun = false;
    bool inPlace = false;
    Via via = Via::menu;
    std::string output;
    // The command and its arguments, options taken out.
    std::vector<std::string> arguments;
};

extern const char kUsage[];

// Reads argv into `options`; false with the reason in `error`. -h and --help print the usage and end
// the program.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

} // namespace cli
