// kalvet-host: runs the Kalvet plug-in in the test host on real PDF files.
//
//   kalvet-host [options] info                               load the plug-in and report it
//   kalvet-host [options] boxes FILE.pdf                     print each page's boxes
//   kalvet-host [options] crop trim|bleed FILE.pdf -o OUT.pdf [--full]
//                                                            crop with the plug-in and save
#include "BoxTable.h"
#include "RenderCommand.h"
#include "SavePolicy.h"
#include "Warnings.h"
#include "host/core/Host.h"
#include "host/core/PluginLoader.h"
#include "host/pdf/PdfDocument.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: kalvet-host [options] info\n"
    "       kalvet-host [options] boxes FILE.pdf\n"
    "       kalvet-host [options] crop trim|bleed FILE.pdf -o OUT.pdf [--full]\n"
    "       kalvet-host [options] render FILE.pdf -o OUT.png [render options]\n"
    "options:\n"
    "  --plugin PATH        the plug-in bundle (default: $KALVET_PLUGIN, else the test build of the\n"
    "                       plug-in that this build made, which exports the crop command)\n"
    "  --language CODE      host language, a three-letter code such as ENU or DEU (default ENU)\n"
    "  --host-version M.m   host version (default 15.0)\n"
    "  --table NAME=M.m     offer the host table NAME at version M.m (repeatable)\n"
    "  --trace              print the host calls the plug-in made\n"
    "  --full               save as a full rewrite instead of an incremental update\n"
    "  --password PW        the user or owner password of an encrypted file; the owner password lifts\n"
    "                       its restrictions\n"
    "  --break-signatures   crop and save even where that makes the file's signatures or certification\n"
    "                       stop verifying\n";

enum ExitCode {
    kOk = 0,
    kUsageError = 1,
    kDocumentError = 2,
    kPluginError = 3,
    kSaveError = 4,
    kRefused = 5
};

struct Options {
    std::string plugin;
    bool trace = false;
    bool full = false;
    std::string password;
    bool breakSignatures = false;
    std::string output;
    std::vector<std::string> arguments;
    std::vector<std::string> commandOptions; // --name=value options of one command
    host::HostSettings settings = host::defaultHostSettings();
};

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

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    const char* plugin = std::getenv("KALVET_PLUGIN");
    options.plugin = plugin != nullptr ? plugin : KALVET_DEFAULT_PLUGIN;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--plugin") {
            if (!value(options.plugin))
                return false;
        } else if (arg == "--language") {
            if (!value(options.settings.language))
                return false;
        } else if (arg == "--host-version") {
            if (!value(text))
                return false;
            if (!parseVersion(text, options.settings.versionMajor, options.settings.versionMinor)) {
                error = "--host-version wants MAJOR.MINOR, not " + text;
                return false;
            }
        } else if (arg == "--table") {
            if (!value(text))
                return false;
            size_t equals = text.find('=');
            ASInt16 major = 0, minor = 0;
            if (equals == std::string::npos || !parseVersion(text.substr(equals + 1), major, minor)) {
                error = "--table wants NAME=MAJOR.MINOR, not " + text;
                return false;
            }
            options.settings.tableVersions[text.substr(0, equals)] = ASCalcVersion(major, minor);
        } else if (arg == "-o") {
            if (!value(options.output))
                return false;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--full") {
            options.full = true;
        } else if (arg == "--password") {
            if (!value(options.password))
                return false;
        } else if (arg == "--break-signatures") {
            options.breakSignatures = true;
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            std::exit(kOk);
        } else if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            options.commandOptions.push_back(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else {
            options.arguments.push_back(arg);
        }
    }
    if (options.arguments.empty()) {
        error = "no command given";
        return false;
    }
    return true;
}

bool loadPlugin(host::Host& hostApp, host::PluginLoader& loader, const Options& options) {
    std::string error;
    if (!loader.load(options.plugin, error)) {
        std::cerr << "kalvet-host: the plug-in was not loaded: " << error << "\n";
        return false;
    }
    for (const host::CaughtException& caught : hostApp.caughtExceptions())
        std::cerr << "kalvet-host: " << caught.callback << " raised: " << caught.message << "\n";
    return true;
}

void printTrace(host::Host& hostApp) {
    for (const host::TraceEntry& entry : hostApp.trace().entries())
        std::cout << "  " << entry.operation << (entry.detail.empty() ? "" : " (" + entry.detail + ")")
                  << "\n";
}

int runInfo(const Options& options) {
    host::Host hostApp(options.settings);
    host::PluginLoader loader(hostApp);
    if (!loadPlugin(hostApp, loader, options))
        return kPluginError;
    std::cout << "plug-in:    " << options.plugin << "\n"
              << "extension:  " << hostApp.extension().name << "\n"
              << "life cycle:";
    for (const std::string& step : hostApp.lifecycle())
        std::cout << " " << step;
    std::cout << "\ntables imported (least version asked):\n";
    for (const auto& table : hostApp.importedTables())
        std::cout << "  " << table.first << " " << host::versionText(table.second) << "\n";
    if (options.trace) {
        std::cout << "host calls:\n";
        printTrace(hostApp);
    }
    return kOk;
}

std::unique_ptr<host::DocumentBackend> openDocument(const std::string& path, const Options& options) {
    try {
        return host::openPdfDocument(path, options.password);
    } catch (const host::HostException& error) {
        std::cerr << "kalvet-host: cannot open " << path << ": " << error.what()
                  << (error.code() == host::HostError::needsPassword && options.password.empty()
                          ? " (give it with --password)"
                          : "")
                  << "\n";
    } catch (const std::exception& error) {
        std::cerr << "kalvet-host: cannot open " << path << ": " << error.what() << "\n";
    }
    return nullptr;
}

int runBoxes(const Options& options) {
    if (options.arguments.size() != 2) {
        std::cerr << "kalvet-host: boxes wants one PDF file\n" << kUsage;
        return kUsageError;
    }
    host::Host hostApp(options.settings);
    std::unique_ptr<host::DocumentBackend> document = openDocument(options.arguments[1], options);
    if (!document)
        return kDocumentError;
    host::printBoxTable(std::cout, *document);
    host::printWarnings(std::cerr, options.arguments[1],
                        host::documentWarnings(*document, {"MediaBox", "CropBox", "TrimBox", "BleedBox"}));
    return kOk;
}

int runCrop(const Options& options) {
    if (options.arguments.size() != 3 || options.output.empty()) {
        std::cerr << "kalvet-host: crop wants trim or bleed, a PDF file and -o OUT.pdf\n" << kUsage;
        return kUsageError;
    }
    const std::string& kindName = options.arguments[1];
    ASInt32 kind = kindName == "trim" ? 1 : kindName == "bleed" ? 2 : 0;
    if (kind == 0) {
        std::cerr << "kalvet-host: crop to trim or bleed, not " << kindName << "\n";
        return kUsageError;
    }
    host::Host hostApp(options.settings);
    hostApp.trace().setEnabled(options.trace);
    host::PluginLoader loader(hostApp);
    if (!loadPlugin(hostApp, loader, options))
        return kPluginError;
    auto command = reinterpret_cast<void (*)(ASInt32)>(loader.symbol("kalvetCropCommand"));
    if (command == nullptr) {
        std::cerr << "kalvet-host: the plug-in has no crop command\n";
        return kPluginError;
    }
    const std::string& file = options.arguments[2];
    std::unique_ptr<host::DocumentBackend> backend = openDocument(file, options);
    if (!backend)
        return kDocumentError;
    host::SaveRequest saveRequest{options.full, options.breakSignatures};
    const std::string refusal = host::croppingRefusal(backend->security(), saveRequest);
    if (!refusal.empty()) {
        std::cerr << "kalvet-host: " << file << " is not cropped: " << refusal << "\n";
        return kRefused;
    }
    const host::SaveDecision saving = host::decideSave(backend->security(), saveRequest);
    if (saving.refused) {
        std::cerr << "kalvet-host: " << file << " is not cropped: " << saving.reason << "\n";
        return kRefused;
    }
    host::printWarnings(std::cerr, file,
                        host::documentWarnings(*backend, {kind == 1 ? "TrimBox" : "BleedBox"}));
    host::HostWindow* window = hostApp.openDocument(std::move(backend), file);
    host::DocumentBackend& document = *window->document->backend;

    std::cout << "before:\n";
    host::printBoxTable(std::cout, document);
    hostApp.trace().clear();
    size_t caughtBefore = hostApp.caughtExceptions().size();
    hostApp.guard("crop command", [&] { command(kind); });
    for (size_t i = caughtBefore; i < hostApp.caughtExceptions().size(); ++i)
        std::cerr << "kalvet-host: the crop command raised: " << hostApp.caughtExceptions()[i].message
                  << "\n";
    if (options.trace) {
        std::cout << "host calls:\n";
        printTrace(hostApp);
    }
    std::cout << "after:\n";
    host::printBoxTable(std::cout, document);

    if (hostApp.caughtExceptions().size() != caughtBefore) {
        std::cerr << "kalvet-host: nothing was saved\n";
        return kDocumentError;
    }

    try {
        document.save(options.output, saving.mode);
    } catch (const std::exception& error) {
        std::cerr << "kalvet-host: cannot save " << options.output << ": " << error.what() << "\n";
        return kSaveError;
    }
    std::cout << "saved " << options.output
              << (saving.mode == host::SaveMode::full ? " (full rewrite)" : " (incremental update)") << "\n";
    host::printWarnings(std::cerr, file, saving.notices);
    return kOk;
}

int runRenderCommand(const Options& options) {
    if (options.arguments.size() != 2 || options.output.empty()) {
        std::cerr << "kalvet-host: render wants a PDF file and -o OUT.png\n" << kUsage << host::kRenderUsage;
        return kUsageError;
    }
    host::RenderRequest request{options.settings, options.plugin,   options.arguments[1],
                                options.output,   options.password, options.commandOptions};
    return host::runRender(request, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::cerr << "kalvet-host: " << error << "\n" << kUsage;
        return kUsageError;
    }
    const std::string& command = options.arguments[0];
    if (command == "render")
        return runRenderCommand(options);
    if (!options.commandOptions.empty()) {
        std::cerr << "kalvet-host: " << command << " has no option " << options.commandOptions[0] << "\n";
        return kUsageError;
    }
    if (command == "info")
        return runInfo(options);
    if (command == "boxes")
        return runBoxes(options);
    if (command == "crop")
        return runCrop(options);
    std::cerr << "kalvet-host: unknown command " << command << "\n" << kUsage;
    return kUsageError;
}
