// kalvet-host-run: the program that runs the Kalvet plug-in in the test host on real PDF files, the way
// a person runs it in the editor: through its menu items and its tool button. kalvet-host starts it for
// every command that needs the plug-in (FrontMain.cpp); it takes the same command line.
#include "BoxesCommand.h"
#include "CheckCommand.h"
#include "CropCommand.h"
#include "MenuCommands.h"
#include "SetCommand.h"
#include "UndoCommand.h"
#include "Options.h"
#include "RenderCommand.h"
#include "ServeCommand.h"
#include "Session.h"
#include "Start.h"
#include "host/core/Translation.h"

#include <iostream>

using host::formatted;
using host::translated;

namespace cli {

namespace {

int runInfo(Session& session) {
    if (!session.loadPlugin())
        return kPluginError;
    host::Host& hostApp = session.host;
    std::ostream& out = results();
    out << purposeText() << translated("plug-in:   ") << " " << session.options.plugin << "\n"
        << translated("extension: ") << " " << hostApp.extension().name << "\n"
        << translated("life cycle:");
    for (const std::string& step : hostApp.lifecycle())
        out << " " << step;
    out << "\n" << translated("tables imported (least version asked):") << "\n";
    for (const auto& table : hostApp.importedTables())
        out << "  " << table.first << " " << host::versionText(table.second) << "\n";
    session.printTrace();
    return kOk;
}

int runBoxesCommand(Session& session) {
    return runBoxes(session.options);
}

int runCheckCommand(Session& session) {
    return runCheck(session.options);
}

int runSetCommand(Session& session) {
    return runSet(session.options);
}

int runUndoCommand(Session& session) {
    return runUndo(session.options);
}

int runServeCommand(Session& session);

// Runs the command of `session.options` in the session.
int runInSession(Session& session) {
    switch (session.options.command->id) {
#define KALVET_RUN_COMMAND(id, synopsis, description, front, run)                                            \
    case CommandId::id:                                                                                      \
        return run(session);
        KALVET_HOST_COMMANDS(KALVET_RUN_COMMAND)
#undef KALVET_RUN_COMMAND
    }
    return kUsageError;
}

int runServeCommand(Session& session) {
    return runServe(session, runInSession);
}

int runCommand(Options& options) {
    Session session(options);
    return runInSession(session);
}

} // namespace

} // namespace cli

int main(int argc, char** argv) {
    return cli::startKalvetHost(argc, argv, cli::runCommand);
}
