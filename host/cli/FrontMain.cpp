// kalvet-host: the command line of the Kalvet plug-in's test host. It starts in a few milliseconds: it
// reads the command line, answers --help and --version, lists boxes and checks them itself, with MuPDF alone.
// Every command that needs the plug-in runs in kalvet-host-run, which loads the test host and, through it,
// the Objective-C runtime and GNUstep that the plug-in's macOS halves run on here; registering their
// classes alone takes most of a short run's time, so only those commands pay for it.
#include "BoxesCommand.h"
#include "CheckCommand.h"
#include "Options.h"
#include "SetCommand.h"
#include "Start.h"
#include "UndoCommand.h"
#include "host/core/Translation.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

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
    if (options.command->id == cli::CommandId::boxes)
        return cli::runBoxes(options);
    if (options.command->id == cli::CommandId::check)
        return cli::runCheck(options);
    if (options.command->id == cli::CommandId::set)
        return cli::runSet(options);
    if (options.command->id == cli::CommandId::undo)
        return cli::runUndo(options);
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
