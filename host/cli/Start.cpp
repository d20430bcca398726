#include "Start.h"

#include "Language.h"
#include "host/core/Translation.h"

#include <iostream>

namespace cli {

using host::formatted;
using host::translated;

std::string purposeText() {
    return formatted(
               translated("kalvet-host {1} — crops PDF pages to their TrimBox or BleedBox, and lists, checks "
                          "and sets their page boxes, with the Kalvet plug-in"),
               {KALVET_VERSION}) +
           "\n";
}

std::string versionText(const Options& options) {
    return purposeText() +
           formatted(
               translated("the test host of the Kalvet plug-in {1}: it loads the plug-in as the PDF editor "
                          "would, and reports itself to it as host version {2}"),
               {KALVET_VERSION, std::to_string(options.settings.versionMajor) + "." +
                                    std::to_string(options.settings.versionMinor)}) +
           "\n";
}

bool answerHelpOrVersion(const Options& options) {
    if (options.help)
        std::cout << usageText();
    else if (options.version)
        std::cout << versionText(options);
    return options.help || options.version;
}

int startKalvetHost(int argc, char** argv, int (*run)(Options& options)) {
    // The language comes first, so that even a mistake on the command line is told in it.
    const std::string language = userLanguage(argc, argv);
    speakLanguage(language);
    Options options;
    options.settings.language = language;
    // A mistake on the command line, found here or by a command before its work, is told one way.
    try {
        parseOptions(argc, argv, options);
        if (answerHelpOrVersion(options))
            return kOk;
        checkConfiguration(options);
        setUpChannel(options.quiet, options.output == "-", options.json);
        // Whatever a command did not catch itself ends as a message and exit 2, never as an abort.
        return run(options);
    } catch (const UsageError& mistake) {
        tellError(mistake.what());
        std::cerr << tryHelp();
        return kUsageError;
    } catch (const std::exception& failure) {
        tellError(failure.what());
        return kDocumentError;
    }
}

} // namespace cli
