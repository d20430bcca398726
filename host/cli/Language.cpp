/*
 * Settles which editor language code a run uses and loads the messages for it. userLanguage reads
 * --language from the arguments before "--", and otherwise the locale variables. speakLanguage
 * then turns the resulting code into the German catalogue or none.
 */
#include "Language.h"

#include "Options.h"
#include "host/core/Translation.h"
#include "host/parse/OptionValues.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace cli {

namespace {

// True for a locale name of the German language: "de", "de_DE.UTF-8", "de_AT@euro".
bool isGermanLocale(const char* name) {
    // The character after "de" must end the name or start a territory, encoding or modifier, so
    // "dexx" is not German.
    return std::strncmp(name, "de", 2) == 0 &&
           (name[2] == '\0' || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

constexpr char kCatalogue[] = "de/LC_MESSAGES/kalvet-host.mo";

} // namespace

std::string userLanguage(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--")
            break;
        std::string value;
        if (arg == "--language" && i + 1 < argc)
            value = argv[i + 1];
        else if (arg.compare(0, 11, "--language=") == 0)
            value = arg.substr(11);
        else
            continue;
        const std::string code = editorLanguage(value);
        // A value editorLanguage does not know is passed over, so a later --language or the locale
        // still decides.
        if (!code.empty())
            return code;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // Only the first variable set to something counts: LC_ALL=C with LANG=de_DE gives ENU.
        if (value != nullptr && value[0] != '\0')
            return isGermanLocale(value) ? "DEU" : "ENU";
    }
    return "ENU";
}

void speakLanguage(const std::string& language) {
    if (language != "DEU") {
        host::forgetCatalogue();
        return;
    }
    std::string catalogue = installedFile(std::string("share/locale/") + kCatalogue);
    const std::filesystem::path folder = programFolder();
    if (catalogue.empty() && !folder.empty())
        catalogue = (folder / "locale" / kCatalogue).string();
    host::loadCatalogue(catalogue);
}

} // namespace cli
