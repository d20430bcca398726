// The language kalvet-host speaks: German with --language DEU or in a German locale, English otherwise.
// The same language is the host language the plug-in is told.
#pragma once

#include <string>

namespace cli {

// The editor's code of the language the user asks for: the value of --language on the command line
// when it is one of the editor's languages, else DEU when the locale (LC_ALL, LC_MESSAGES, LANG, the
// first that is set) is German, else ENU.
std::string userLanguage(int argc, char** argv);

// Speaks `language` from now on: loads the German catalogue for DEU (from the installed share/locale
// beside kalvet-host, else from its build folder); any other language is English.
void speakLanguage(const std::string& language);

} // namespace cli
