// kalvet-host: the command line of the Kalvet plug-in's test host. It starts in a few milliseconds: it
// reads the command line, answers --help and --version, and runs, with MuPDF alone, every command that the
// command table (CommandTable.h) gives a function of its own. Every command that needs the plug-in runs
// in kalvet-host-run, which loads the test host and, through it, the Objective-C runtime and GNUstep that
// the plug-in's macOS halves run on here; registering their classes alone takes most of a short run's
// time, so only those commands pay for it.
#include "BoxesCommand.h"
#include "CheckCommand.h"
#include "Options.h"
#include "SetCommand.h"
#include "Start.h"
#include "UndoCommand.h"
#include "host/core/Translation.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

namespace cli {
namespace {

// The table's word for a command without a function of kalvet-host's own (CommandTable.h).
constexpr std::nullptr_t needsPlugin = nullptr;

// kalvet-host's own function for each command of the table, in its order; null for a command that
// kalvet-host-run runs.
using FrontRun = int (*)(const Options& options);
constexpr FrontRun kFrontRuns[] = {
#define KALVET_FRONT_RUN(id, synopsis, description, front, run) front,
    KALVET_HOST_COMMANDS(KALVET_FRONT_RUN)
#undef KALVET_FRONT_RUN
};

} // namespace
} // namespace cli

namespace {

char** gArguments = nullptr;

// kalvet-host-run beside this program (a build folder) or in the prefix's lib/kalvet (installed).
std::string runProgram() {
    const std::filesystem::path folder = cli::programFolder();
    if (folder.empty())
        return "kalvet-host-run";
    const std::filesystem::path beside = folder / "kalvet-host-run";
    std::error_code error;
    if (std::filesystem::exists(beside, error))
        return beside.string();
    return (folder.parent_path() / "lib" / "kalvet" / "kalvet-host-run").string();
}

int runFront(cli::Options& options) {
    const cli::FrontRun front = cli::kFrontRuns[static_cast<size_t>(options.command->id)];
    if (front != nullptr)
        return front(options);
    // The same command line, in the program with the test host; this process becomes it.
    const std::string program = runProgram();
    execv(program.c_str(), gArguments);
    cli::tellError(
        host::formatted(host::translated("cannot start {1}: {2}"), {program, std::strerror(errno)}));
    return cli::kPluginError;
}

} // namespace

int main(int argc, char** argv) {
    gArguments = argv;
    return cli::startKalvetHost(argc, argv, runFront);
}
