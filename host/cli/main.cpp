// kalvet-host-run: the program that runs the Kalvet plug-in in the test host on real PDF files, the way
// a person runs it in the editor: through its menu items and its tool button. kalvet-host starts it for
// every command that needs the plug-in (FrontMain.cpp); it takes the same command line.
#include "BoxesCommand.h"
#include "CropCommand.h"
#include "MenuCommands.h"
#include "Options.h"
#include "RenderCommand.h"
#include "Session.h"
#include "Start.h"
#include "host/core/Translation.h"

#include <iostream>

using host::formatted;
using host::translated;

namespace {

// Prints the plug-in path, the extension's name, each step of hostApp.lifecycle() and each
// imported table with the least version asked, then the trace.
int runInfo(cli::Session& session) {
    // A plug-in that fails to load ends the command with kPluginError before anything is printed.
    if (!session.loadPlugin())
        return cli::kPluginError;
    host::Host& hostApp = session.host;
    std::cout << translated("plug-in:   ") << " " << session.options.plugin << "\n"
              << translated("extension: ") << " " << hostApp.extension().name << "\n"
              << translated("life cycle:");
    for (const std::string& step : hostApp.lifecycle())
        std::cout << " " << step;
    std::cout << "\n" << translated("tables imported (least version asked):") << "\n";
    for (const auto& table : hostApp.importedTables())
        std::cout << "  " << table.first << " " << host::versionText(table.second) << "\n";
    session.printTrace();
    return cli::kOk;
}

int runRenderCommand(const cli::Options& options) {
    // arguments[0] is the command, so exactly one PDF file must follow: "render a.pdf -o out.png"
    // passes, "render a.pdf b.pdf" does not.
    if (options.arguments.size() != 2 || options.output.empty()) {
        std::cerr << "kalvet-host: " << translated("render wants a PDF file and -o OUT.png") << "\n"
                  << cli::tryHelp();
        return cli::kUsageError;
    }
    // The shared --units and --pages settings reach the renderer as render options, after those
    // given to the command itself.
    std::vector<std::string> renderOptions = options.commandOptions;
    if (!options.units.empty())
        renderOptions.push_back("--units=" + options.units);
    if (!options.pages.empty())
        renderOptions.push_back("--pages=" + options.pages);
    cli::RenderRequest request{options.settings, options.plugin, options.arguments[1], options.output,
                               options.password, renderOptions,  options.trace,        options.quiet};
    return cli::runRender(request, std::cout, std::cerr);
}

// Dispatches on arguments[0]; boxes and render read their own command options, so they are tried
// before any other command is refused for having one, naming the first.
int runCommand(cli::Options& options) {
    const std::string& command = options.arguments[0];
    if (command == "boxes")
        return cli::runBoxes(options);
    if (command == "render")
        return runRenderCommand(options);
    if (!options.commandOptions.empty()) {
        std::cerr << "kalvet-host: "
                  << formatted(translated("{1} has no option {2}"), {command, options.commandOptions[0]})
                  << "\n"
                  << cli::tryHelp();
        return cli::kUsageError;
    }
    // The Session is built only for the commands that run the plug-in through it; an unknown
    // command still builds one before it is refused.
    cli::Session session(options);
    if (command == "info")
        return runInfo(session);
    if (command == "crop")
        return cli::runCrop(session);
    if (command == "menus")
        return cli::runMenus(session);
    if (command == "choose")
        return cli::runChoose(session);
    if (command == "about")
        return cli::runAbout(session);
    std::cerr << "kalvet-host: " << formatted(translated("unknown command {1}"), {command}) << "\n"
              << cli::tryHelp();
    return cli::kUsageError;
}

} // namespace

// runCommand is handed to startKalvetHost, and whatever that returns is the exit status.
int main(int argc, char** argv) {
    return cli::startKalvetHost(argc, argv, runCommand);
}
