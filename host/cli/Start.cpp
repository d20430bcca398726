#include "Start.h"

#include "Language.h"
#include "host/core/Translation.h"

#include <iostream>

namespace cli {

using host::formatted;
using host::translated;

int startKalvetHost(int argc, char** argv, int (*run)(Options& options)) {
    // The language comes first, so that even a mistake on the command line is told in it.
    const std::string language = userLanguage(argc, argv);
    speakLanguage(language);
    Options options;
    options.settings.language = language;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::cerr << "kalvet-host: " << error << "\n" << tryHelp();
        return kUsageError;
    }
    if (options.help) {
        std::cout << usageText();
        return kOk;
    }
    if (options.version) {
        std::cout << formatted(
                         translated("kalvet-host {1}, the test host of the Kalvet plug-in {2}; it reports "
                                    "itself to the plug-in as host version {3}"),
                         {KALVET_VERSION, KALVET_VERSION,
                          std::to_string(options.settings.versionMajor) + "." +
                              std::to_string(options.settings.versionMinor)})
                  << "\n";
        return kOk;
    }
    // Whatever a command did not catch itself ends as a message and exit 2, never as an abort.
    try {
        return run(options);
    } catch (const std::exception& failure) {
        std::cerr << "kalvet-host: " << failure.what() << "\n";
        return kDocumentError;
    }
}

} // namespace cli
