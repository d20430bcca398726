// kalvet-host: runs the Kalvet plug-in in the test host on real PDF files, the way a person runs it in
// the editor: through its menu items and its tool button. Usage: kalvet-host --help.
#include "BoxTable.h"
#include "CropCommand.h"
#include "MenuCommands.h"
#include "Options.h"
#include "RenderCommand.h"
#include "Session.h"
#include "Warnings.h"

#include <iostream>

namespace {

int runInfo(cli::Session& session) {
    if (!session.loadPlugin())
        return cli::kPluginError;
    host::Host& hostApp = session.host;
    std::cout << "plug-in:    " << session.options.plugin << "\n"
              << "extension:  " << hostApp.extension().name << "\n"
              << "life cycle:";
    for (const std::string& step : hostApp.lifecycle())
        std::cout << " " << step;
    std::cout << "\ntables imported (least version asked):\n";
    for (const auto& table : hostApp.importedTables())
        std::cout << "  " << table.first << " " << host::versionText(table.second) << "\n";
    session.printTrace();
    return cli::kOk;
}

int runBoxes(cli::Session& session) {
    if (session.options.arguments.size() != 2) {
        std::cerr << "kalvet-host: boxes wants one PDF file\n" << cli::kTryHelp;
        return cli::kUsageError;
    }
    std::unique_ptr<host::DocumentBackend> document = session.open(session.options.arguments[1]);
    if (!document)
        return cli::kDocumentError;
    host::printBoxTable(std::cout, *document);
    host::printWarnings(std::cerr, session.options.arguments[1],
                        host::documentWarnings(*document, {"MediaBox", "CropBox", "TrimBox", "BleedBox"}));
    return cli::kOk;
}

int runRenderCommand(const cli::Options& options) {
    if (options.arguments.size() != 2 || options.output.empty()) {
        std::cerr << "kalvet-host: render wants a PDF file and -o OUT.png\n" << cli::kTryHelp;
        return cli::kUsageError;
    }
    host::RenderRequest request{options.settings, options.plugin,   options.arguments[1],
                                options.output,   options.password, options.commandOptions};
    return host::runRender(request, std::cout, std::cerr);
}

int runCommand(cli::Options& options) {
    const std::string& command = options.arguments[0];
    if (command == "render")
        return runRenderCommand(options);
    if (!options.commandOptions.empty()) {
        std::cerr << "kalvet-host: " << command << " has no option " << options.commandOptions[0] << "\n"
                  << cli::kTryHelp;
        return cli::kUsageError;
    }
    cli::Session session(options);
    if (command == "info")
        return runInfo(session);
    if (command == "boxes")
        return runBoxes(session);
    if (command == "crop")
        return cli::runCrop(session);
    if (command == "menus")
        return cli::runMenus(session);
    if (command == "choose")
        return cli::runChoose(session);
    if (command == "about")
        return cli::runAbout(session);
    std::cerr << "kalvet-host: unknown command " << command << "\n" << cli::kTryHelp;
    return cli::kUsageError;
}

} // namespace

int main(int argc, char** argv) {
    cli::Options options;
    std::string error;
    if (!cli::parseOptions(argc, argv, options, error)) {
        std::cerr << "kalvet-host: " << error << "\n" << cli::kTryHelp;
        return cli::kUsageError;
    }
    if (options.help) {
        std::cout << cli::usageText();
        return cli::kOk;
    }
    if (options.version) {
        std::cout << "kalvet-host " KALVET_VERSION ", the test host of the Kalvet plug-in " KALVET_VERSION
                     "; it reports itself to the plug-in as host version "
                  << options.settings.versionMajor << "." << options.settings.versionMinor << "\n";
        return cli::kOk;
    }
    // Whatever a command did not catch itself ends as a message and exit 2, never as an abort.
    try {
        return runCommand(options);
    } catch (const std::exception& failure) {
        std::cerr << "kalvet-host: " << failure.what() << "\n";
        return cli::kDocumentError;
    }
}
