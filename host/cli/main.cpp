// kalvet-host: runs the Kalvet plug-in in the test host on real PDF files, the way a person runs it in
// the editor: through its menu items and its tool button. Usage: kalvet-host --help.
#include "BoxTable.h"
#include "CropCommand.h"
#include "MenuCommands.h"
#include "Options.h"
#include "PageRange.h"
#include "RenderCommand.h"
#include "Session.h"
#include "Warnings.h"
#include "Language.h"
#include "host/core/Translation.h"

#include <iostream>

using host::formatted;
using host::translated;

namespace {

int runInfo(cli::Session& session) {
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

int runBoxes(cli::Session& session) {
    const std::vector<std::string>& args = session.options.arguments;
    if (args.size() < 2) {
        std::cerr << "kalvet-host: " << translated("boxes wants at least one PDF file") << "\n"
                  << cli::tryHelp();
        return cli::kUsageError;
    }
    const cli::SizeUnits& units = session.units;
    const bool json = session.options.json;
    const bool several = args.size() > 2;
    int failed = 0;
    if (json)
        std::cout << "[";
    bool firstFile = true;
    for (size_t i = 1; i < args.size(); ++i) {
        std::unique_ptr<host::DocumentBackend> document = session.open(args[i]);
        if (!document) {
            ++failed;
            continue;
        }
        std::vector<int> pages;
        std::string error;
        if (session.options.pages.empty()) {
            pages = cli::everyPage(*document);
        } else if (!cli::resolvePageRange(session.options.pages, document->pageCount(), pages, error)) {
            std::cerr << "kalvet-host: " << args[i] << ": " << error << "\n";
            ++failed;
            continue;
        }
        if (json) {
            std::cout << (firstFile ? "\n" : ",\n");
            cli::printBoxJson(std::cout, args[i], *document, units, pages);
        } else {
            if (several)
                std::cout << (firstFile ? "" : "\n") << args[i] << ":\n";
            cli::printBoxTable(std::cout, *document, units, pages);
        }
        firstFile = false;
        if (!session.options.quiet)
            cli::printWarnings(
                std::cerr, args[i],
                cli::documentWarnings(*document, {"MediaBox", "CropBox", "TrimBox", "BleedBox"}));
    }
    if (json)
        std::cout << "\n]\n";
    if (failed == 0)
        return cli::kOk;
    return several && failed < static_cast<int>(args.size()) - 1 ? cli::kSomeFilesFailed
                                                                 : cli::kDocumentError;
}

int runRenderCommand(const cli::Options& options) {
    if (options.arguments.size() != 2 || options.output.empty()) {
        std::cerr << "kalvet-host: " << translated("render wants a PDF file and -o OUT.png") << "\n"
                  << cli::tryHelp();
        return cli::kUsageError;
    }
    std::vector<std::string> renderOptions = options.commandOptions;
    if (!options.units.empty())
        renderOptions.push_back("--units=" + options.units);
    if (!options.pages.empty())
        renderOptions.push_back("--pages=" + options.pages);
    cli::RenderRequest request{options.settings, options.plugin, options.arguments[1], options.output,
                               options.password, renderOptions,  options.trace,        options.quiet};
    return cli::runRender(request, std::cout, std::cerr);
}

int runCommand(cli::Options& options) {
    const std::string& command = options.arguments[0];
    if (command == "render")
        return runRenderCommand(options);
    if (!options.commandOptions.empty()) {
        std::cerr << "kalvet-host: "
                  << formatted(translated("{1} has no option {2}"), {command, options.commandOptions[0]})
                  << "\n"
                  << cli::tryHelp();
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
    std::cerr << "kalvet-host: " << formatted(translated("unknown command {1}"), {command}) << "\n"
              << cli::tryHelp();
    return cli::kUsageError;
}

} // namespace

int main(int argc, char** argv) {
    // The language comes first, so that even a mistake on the command line is told in it.
    const std::string language = cli::userLanguage(argc, argv);
    cli::speakLanguage(language);
    cli::Options options;
    options.settings.language = language;
    std::string error;
    if (!cli::parseOptions(argc, argv, options, error)) {
        std::cerr << "kalvet-host: " << error << "\n" << cli::tryHelp();
        return cli::kUsageError;
    }
    if (options.help) {
        std::cout << cli::usageText();
        return cli::kOk;
    }
    if (options.version) {
        std::cout << formatted(
                         translated("kalvet-host {1}, the test host of the Kalvet plug-in {2}; it reports "
                                    "itself to the plug-in as host version {3}"),
                         {KALVET_VERSION, KALVET_VERSION,
                          std::to_string(options.settings.versionMajor) + "." +
                              std::to_string(options.settings.versionMinor)})
                  << "\n";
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
