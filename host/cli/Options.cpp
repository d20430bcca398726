#include "Options.h"

#include <cstdlib>
#include <iostream>

namespace cli {

const char kUsage[] =
    "usage: kalvet-host [options] crop trim|bleed FILE.pdf -o OUT.pdf\n"
    "       kalvet-host [options] crop trim|bleed FILE.pdf... -o FOLDER\n"
    "       kalvet-host [options] crop trim|bleed FILE.pdf... --in-place\n"
    "       kalvet-host [options] crop trim|bleed FILE.pdf... --dry-run\n"
    "       kalvet-host [options] menus [FILE.pdf]    the Kalvet menu and button as a person sees them\n"
    "       kalvet-host [options] choose ITEM [FILE.pdf]\n"
    "                                 choose a menu item by name (KALVET:showTrimBox) or by its titles\n"
    "                                 (\"Edit > Kalvet > Show TrimBox\")\n"
    "       kalvet-host [options] about               the About box\n"
    "       kalvet-host [options] boxes FILE.pdf      each page's boxes\n"
    "       kalvet-host [options] render FILE.pdf -o OUT.png [--layout=... --zoom=... --page=N\n"
    "                                 --pages=A-B --size=WxH --units=pt|in|mm|cm]\n"
    "                                 the page view as the user sees it, as a PNG file\n"
    "       kalvet-host [options] info                load the plug-in and report it\n"
    "crop options:\n"
    "  -o OUT               the output file, or with several inputs the folder for the outputs\n"
    "  --in-place           save over the input (never done without this option)\n"
    "  --dry-run            say what would change and write nothing\n"
    "  --pages              print every page's boxes before and after\n"
    "  --via menu|button    choose the command in the Edit menu's Kalvet submenu (default) or in the\n"
    "                       Kalvet tool button's pop-up\n"
    "  --full               save as a full rewrite instead of an incremental update\n"
    "  --break-signatures   crop and save even where that makes the file's signatures or certification\n"
    "                       stop verifying\n"
    "options:\n"
    "  --password PW        the user or owner password of an encrypted file; the owner password lifts\n"
    "                       its restrictions\n"
    "  --plugin PATH        the plug-in (default: $KALVET_PLUGIN, else the plug-in this build made)\n"
    "  --language CODE      host language, a three-letter code such as ENU or DEU (default ENU)\n"
    "  --host-version M.m   host version (default 15.0)\n"
    "  --table NAME=M.m     offer the host table NAME at version M.m (repeatable)\n"
    "  --trace              print the host calls the plug-in made\n"
    "exit status: 0 done, 1 usage, 2 unreadable document or the command failed on it (nothing saved),\n"
    "  3 plug-in not loaded, 4 save failed, 5 refused (the file's permissions or signatures, or an\n"
    "  output that is the input or read-only), 6 some of several files failed\n";

namespace {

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

} // namespace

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
        } else if (arg == "--via") {
            if (!value(text))
                return false;
            if (text != "menu" && text != "button") {
                error = "--via wants menu or button, not " + text;
                return false;
            }
            options.via = text == "menu" ? Via::menu : Via::button;
        } else if (arg == "-o") {
            if (!value(options.output))
                return false;
        } else if (arg == "--password") {
            if (!value(options.password))
                return false;
        } else if (arg == "--break-signatures") {
            options.breakSignatures = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--full") {
            options.full = true;
        } else if (arg == "--pages") {
            options.pages = true;
        } else if (arg == "--dry-run") {
            options.dryRun = true;
        } else if (arg == "--in-place") {
            options.inPlace = true;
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

} // namespace cli
