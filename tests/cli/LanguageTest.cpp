// kalvet-host speaks the user's language: German with --language DEU or in a German locale, English
// otherwise, its own messages as well as the plug-in's; and the German catalogue has every text the
// host's sources mark for translation.
#include "tests/support/KalvetHost.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sstream>

using kalvet_test::CommandResult;
using kalvet_test::fixture;
using namespace kalvet_test::exit_codes;

namespace {

// kalvet-host with the locale variables of `environment` (LANG=..., LC_ALL=...) and nothing else of
// the caller's locale.
CommandResult kalvetHostIn(const std::vector<std::string>& environment,
                           const std::vector<std::string>& arguments) {
    kalvet_test::TempFolder home;
    std::vector<std::string> words = {
        "-u", "LANG", "-u", "LC_ALL", "-u", "LC_MESSAGES", "HOME=" + home.path()};
    words.insert(words.end(), environment.begin(), environment.end());
    return kalvet_test::run(kalvet_test::kalvetHostCommand(arguments, words));
}

TEST(CliLanguage, MessagesSummariesWarningsAndHelpFollowTheLanguage) {
    const std::string mixed = fixture("mixed.pdf");
    const struct {
        std::vector<std::string> environment;
        std::vector<std::string> arguments;
        int exitCode;
        std::string says;
    } cases[] = {
        {{},
         {"--language", "DEU", "crop", "trim", mixed, "--dry-run"},
         kOk,
         "7 Seiten, 4 würden auf ihre TrimBox beschnitten, 3 unverändert (2 ohne TrimBox, 1 mit nur geerbter "
         "TrimBox)"},
        {{"LANG=de_DE.UTF-8"}, {"crop", "trim", mixed, "--dry-run"}, kOk, "7 Seiten, 4 würden"},
        {{"LC_MESSAGES=de_AT"}, {"crop", "trim", mixed, "--dry-run"}, kOk, "7 Seiten, 4 würden"},
        {{"LANG=de_DE.UTF-8", "LC_ALL=C"},
         {"crop", "trim", mixed, "--dry-run"},
         kOk,
         "7 pages, 4 would be cropped"},
        {{"LANG=de_DE.UTF-8"},
         {"--language=enu", "crop", "trim", mixed, "--dry-run"},
         kOk,
         "7 pages, 4 would"},
        {{"LANG=de_DE.UTF-8"},
         {"--bogus", "info"},
         kUsageError,
         "kalvet-host: unbekannte Option --bogus (meinten Sie --boxes?)\nsiehe 'kalvet-host --help'\n"},
        {{},
         {"--language", "xx", "info"},
         kUsageError,
         "--language wants a language of the editor such as ENU or DEU, not xx"},
        {{},
         {"--language=DEU", "--help"},
         kOk,
         "Optionen für crop, set und undo:\n  --in-place              über die Eingabe speichern"},
        {{},
         {"--language=DEU", "boxes", fixture("no-such.pdf")},
         kDocumentError,
         "no-such.pdf kann nicht geöffnet werden: nicht gefunden"},
        {{},
         {"--language=DEU", "boxes", fixture("not-a-pdf.pdf")},
         kDocumentError,
         "ist keine PDF-Datei (MuPDF meldet: "},
        // The language by its ISO 639-1 code, in any case; the file's own faults in German.
        {{},
         {"--language=de", "boxes", fixture("needs-password.pdf")},
         kDocumentError,
         "needs-password.pdf kann nicht geöffnet werden: die Datei ist verschlüsselt und braucht zum Öffnen "
         "ein "
         "Passwort (mit --password angeben"},
        {{"LANG=de_DE.UTF-8"},
         {"--language=EN", "boxes", fixture("needs-password.pdf")},
         kDocumentError,
         "needs a password"},
        {{},
         {"--language=De", "boxes", fixture("bad-kid.pdf")},
         kDocumentError,
         "Seite 2: ihr Eintrag im Seitenbaum ist kein Dictionary"},
        {{},
         {"--language=deu", "boxes", fixture("malformed-box.pdf"), "--pages=1"},
         kOk,
         "eigen, fehlerhaft (3 Elemente statt 4)"},
        {{},
         {"--language=deu", "boxes", fixture("catalog-without-pages.pdf")},
         kDocumentError,
         "der Katalog der Datei hat keinen Seitenbaum (sein /Pages fehlt oder ist kein Dictionary), daher "
         "sind "
         "ihre Seiten nicht zu finden"},
        {{},
         {"--language=deu", "boxes", fixture("count-missing.pdf")},
         kOk,
         "Warnung: " + fixture("count-missing.pdf") + ": der Seitenbaum hat kein /Count und enthält 1 Seite"},
        {{},
         {"--language=DEU", "boxes", fixture("odd-trimboxes.pdf"), "--pages=1"},
         kOk,
         "kalvet-host: Warnung: " + fixture("odd-trimboxes.pdf") +
             ": Seite 1: /TrimBox [0 0 0 0] hat keine Fläche"},
        {{},
         {"--language=de", "--version"},
         kOk,
         "kalvet-host 1.60 — beschneidet PDF-Seiten auf ihre TrimBox oder BleedBox und listet, prüft und "
         "setzt ihre "
         "Seitenboxen, mit dem Kalvet-Plug-in\nder Test-Host des Kalvet-Plug-ins 1.60"},
        // Why the plug-in did not load, in German too.
        {{},
         {"--language=de", "--table", "Core=1.0", "info"},
         kPluginError,
         "das Plug-in wurde nicht geladen: die Einrichtung scheiterte: die Tabelle \"Core\" wird in Version "
         "1.0 "
         "angeboten; das Plug-in braucht Version 5.0 oder neuer"},
        // German's own forms for one and for several.
        {{},
         {"--language=DEU", "crop", "bleed", fixture("both-boxes.pdf"), "--dry-run"},
         kOk,
         "2 Seiten, 1 würde auf ihre BleedBox beschnitten, 1 schon auf ihrer BleedBox"},
        {{},
         {"--language=DEU", "crop", "trim", fixture("both-boxes.pdf"), "--dry-run"},
         kOk,
         "2 Seiten, 2 würden auf ihre TrimBox beschnitten"},
        {{},
         {"--language=DEU", "set", "trim=10,10,500,700", fixture("mixed.pdf"), "--pages=1", "--dry-run"},
         kOk,
         "1 Seite, 1 würde geändert"},
        {{},
         {"--language=DEU", "set", "trim=10,10,500,700", fixture("mixed.pdf"), "--pages=1-2", "--dry-run"},
         kOk,
         "2 Seiten, 2 würden geändert"},
        {{},
         {"--language=DEU", "crop", "bleed", fixture("both-boxes.pdf"), fixture("no-boxes.pdf"), "--dry-run"},
         kOk,
         "1 von 4 Seiten würde beschnitten"},
        // The plug-in's own title of the command, in German, inside the host's German message.
        {{},
         {"--language=DEU", "crop", "trim", fixture("malformed-trimbox.pdf"), "--dry-run"},
         kDocumentError,
         "\"Auf TrimBox beschneiden\" scheiterte auf Seite 2: Seite 2: der Eintrag /TrimBox ist kein Array"},
        {{},
         {"--language=DEU", "choose", "Edit > Kalvet > TrimBox anzeigen"},
         kOk,
         "TrimBox anzeigen (KALVET:showTrimBox) gewählt: jetzt an"},
        // A script written in English works in German too.
        {{},
         {"--language=DEU", "choose", "Edit > Kalvet > Show TrimBox"},
         kOk,
         "TrimBox anzeigen (KALVET:showTrimBox) gewählt: jetzt "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const CommandResult result = kalvetHostIn(c.environment, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }
}

// A German message has no English in it: boxes, check and undo in German on every fixture, their messages
// read for English words once the file names and what MuPDF says in its own English ("MuPDF meldet:
// ...", after German words that say so) are taken out.
TEST(CliLanguage, GermanMessagesAboutFilesHaveNoEnglishInThem) {
    const char* const english[] = {" the ", " is ", " not ", "cannot", "page ", " has ", " its ", "needs"};
    const std::string folder = KALVET_SOURCE_DIR "/tests/fixtures/";
    const CommandResult list = kalvet_test::run({"sh", "-c", "ls " + folder + " | grep '[.]pdf$'"});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    std::istringstream names(list.output);
    int files = 0;
    for (std::string name; std::getline(names, name);) {
        ++files;
        for (const char* command : {"boxes", "check", "undo"}) {
            SCOPED_TRACE(std::string(command) + " " + name);
            std::vector<std::string> arguments = {"--language=DEU", command, folder + name};
            if (std::string(command) == "undo")
                arguments.push_back("--dry-run");
            std::string output = kalvetHostIn({}, arguments).output;
            for (size_t at = output.find(folder); at != std::string::npos; at = output.find(folder))
                output.erase(at, folder.size() + name.size());
            for (size_t at = output.find("MuPDF meldet: "); at != std::string::npos;
                 at = output.find("MuPDF meldet: ", at + 1))
                output.erase(at + 14, output.find(')', at) - at - 14);
            for (const char* word : english)
                EXPECT_EQ(output.find(word), std::string::npos) << word << " in:\n" << output;
        }
    }
    EXPECT_GT(files, 30);
}

// Every text the host's sources mark (translated, translatedPlural, N_, NP_) has its German translation:
// xgettext lists them as the build sees them, msgcmp finds any the catalogue lacks, msgfmt --check finds
// a translation whose {1} placeholders or plural forms do not fit.
TEST(CliLanguage, TheGermanCatalogueHasEveryMarkedText) {
    kalvet_test::TempFolder folder;
    const std::string pot = folder.join("kalvet-host.pot");
    const CommandResult extract =
        kalvet_test::run({"sh", "-c",
                          "cd " KALVET_SOURCE_DIR
                          " && xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=translated "
                          "--keyword=translatedPlural:1,2 --keyword=N_ --keyword=NP_:1,2 -o " +
                              pot + " $(find host -name '*.cpp' -o -name '*.h' -o -name '*.mm' | sort)"});
    ASSERT_EQ(extract.exitCode, 0) << extract.output;
    const std::string catalogue = KALVET_SOURCE_DIR "/host/po/de.po";
    const CommandResult compare = kalvet_test::run({"msgcmp", catalogue, pot});
    EXPECT_EQ(compare.exitCode, 0) << compare.output;
    const CommandResult check = kalvet_test::run({"msgfmt", "--check", "-o", "/dev/null", catalogue});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

} // namespace
