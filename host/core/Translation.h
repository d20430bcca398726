// The test host's own texts in the user's language: messages, summaries, warnings and help. The
// English text is the key, as gettext has it: the catalogue is a gettext message catalogue
// (po/de.po in the source tree, compiled by msgfmt into kalvet-host.mo), read here without the C
// library's gettext, which only translates when the system has a locale of that language installed;
// --language DEU must speak German on any machine. Without a catalogue every text stays English.
#pragma once

#include "Exported.h"

#include <initializer_list>
#include <string>

namespace host {

// Marks a text for the catalogue where it is defined (a table) and translated later, where it is used.
#define N_(english) english
// The same for the two English forms of a text that depends on a number: the two arguments of a call
// that passes them on to translatedPlural.
#define NP_(one, many) one, many

// Reads the compiled catalogue (.mo) at `path`, replacing any read before; false when it cannot be
// read or is no catalogue, in which case every text stays English.
KALVET_EXPORTED bool loadCatalogue(const std::string& path);
// Forgets the catalogue: every text is English again.
KALVET_EXPORTED void forgetCatalogue();

// `english` in the language of the catalogue, or `english` itself when it has no translation.
KALVET_EXPORTED const char* translated(const char* english);
// The form for `count` of the text with the English forms `one` and `many`.
KALVET_EXPORTED const char* translatedPlural(const char* one, const char* many, long count);

// `pattern` with "{1}", "{2}", ... replaced by the values in order (a translation may put them in
// another order).
KALVET_EXPORTED std::string formatted(const char* pattern, std::initializer_list<std::string> values);

} // namespace host
