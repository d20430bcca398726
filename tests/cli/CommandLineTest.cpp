// kalvet-host on files made to be awkward: each gets a clear message or the correct result, and a
// command that fails writes nothing.
#include "tests/support/KalvetHost.h"

#include "tests/support/QpdfReader.h"

#include <nlohmann/json.hpp>
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using namespace kalvet_test::exit_codes;

namespace {

// One command line on one awkward file, with what it must leave behind. A non-null readWith, even
// an empty string, sends the output through qpdf --check with that password. The render row writes
// a PNG, so it leaves readWith null although it writes. A row with writes true and an exit of
// kNothingToChange expects the unchanged copy that -o still writes.
struct Row {
    const char* label;
    std::vector<std::string> arguments; // "OUT" stands for the output file
    int exitCode;
    std::vector<std::string> says; // parts of what kalvet-host prints
    bool writes;                   // whether the output file exists afterwards
    const char* readWith;          // the password qpdf --check reads the output with; null: not checked
};

// Each row runs in a folder of its own. It is judged by its exit status, by parts of its output
// found anywhere in it, by whether the output file exists, by the folder holding nothing else,
// and, when readWith asks for it, by qpdf reading the output back.
TEST(CommandLine, AwkwardFilesGetAClearMessageOrTheCorrectResult) {
    // Where both matter, a file gets a row that reads it (boxes, render) and one that writes it
    // (crop, set), so both sides are held to a verdict. On the looping tree, crop and boxes end
    // with a document error while render still draws the two pages it can show.
    const Row rows[] = {
        {"/Count 2000000000 over one page: the one page, and the count corrected",
         {"boxes", fixture("count-two-billion.pdf")},
         kOk,
         {"1     TrimBox   own [36 36 576 756]",
          "/Count says 2000000000 but the tree holds 1 page; corrected"},
         false,
         nullptr},
        {"/Count 100000 over one page: cropped and saved with the count corrected",
         {"crop", "trim", fixture("count-hundred-thousand.pdf"), "-o", "OUT"},
         kOk,
         {"/Count says 100000 but the tree holds 1 page", "saved"},
         true,
         ""},
        {"a TrimBox of strings: the command ends naming page and box, nothing saved",
         {"crop", "trim", fixture("malformed-trimbox.pdf"), "-o", "OUT"},
         kDocumentError,
         {"page 2: the /TrimBox entry is not an array of four numbers (element 1 is not a number)",
          "nothing was saved"},
         false,
         nullptr},
        {"a box wider than a fixed number holds: its size in full, as a table and as JSON, and cropped",
         {"boxes", fixture("wide-box.pdf")},
         kOk,
         {"1     TrimBox   own [-32768 0 300 400]", "33068 x 400 pt"},
         false,
         nullptr},
        {"the same box in JSON",
         {"boxes", "--json", fixture("wide-box.pdf")},
         kOk,
         {"\"width\": 33068, \"height\": 400"},
         false,
         nullptr},
        {"the same box cropped to: the page's MediaBox, which it shows already",
         {"crop", "trim", fixture("wide-box.pdf"), "-o", "OUT"},
         kNothingToChange,
         {"1 page, 0 cropped to their TrimBox, 1 already at their TrimBox", "is an unchanged copy"},
         true,
         ""},
        {"boxes lists malformed entries as such",
         {"boxes", fixture("malformed-trimbox.pdf")},
         kOk,
         {"own, malformed (element 1 is not a number)", "own, malformed (not an array)"},
         false,
         nullptr},
        {"a TrimBox without area is left alone, one around the MediaBox is taken as the MediaBox itself",
         {"crop", "trim", fixture("odd-trimboxes.pdf"), "-o", "OUT"},
         kNothingToChange,
         {"3 pages, 0 cropped to their TrimBox, 1 already at their TrimBox, 2 left alone (1 without a "
          "TrimBox, 1 whose TrimBox has no area)",
          "warning: " + fixture("odd-trimboxes.pdf") + ": page 1: /TrimBox [0 0 0 0] has no area",
          "page 2: /TrimBox [-50 -50 700 900] reaches outside the MediaBox [0 0 612 792]: taken as its "
          "intersection [0 0 612 792]",
          "is an unchanged copy"},
         true,
         ""},
        {"boxes beyond the MediaBox are cropped to as their intersection with it, never past the paper",
         {"crop", "trim", fixture("beyond-mediabox.pdf"), "-o", "OUT"},
         kOk,
         {"8 pages, 5 cropped to their TrimBox, 2 already at their TrimBox, 1 left alone (1 whose TrimBox "
          "has no area)",
          "page 1: /TrimBox [-10 20 580 780] reaches outside the MediaBox [0 0 600 800]: taken as its "
          "intersection [0 20 580 780]",
          "page 5: /TrimBox [700 900 800 1000] lies outside the MediaBox [0 0 600 800]: taken as a box "
          "without area",
          "saved"},
         true,
         ""},
        {"the pages taken as an intersection, in the JSON report",
         {"crop", "trim", fixture("beyond-mediabox.pdf"), "--dry-run", "--json"},
         kOk,
         {"\"cropped\": 5, \"already_at_box\": 2", "\"taken_as_intersection\": [1, 2, 3, 4, 7]"},
         false,
         nullptr},
        {"boxes shows the file's numbers beside the intersection it reports, in JSON too",
         {"boxes", fixture("beyond-mediabox.pdf"), "--pages=3,5", "--json"},
         kOk,
         {"\"numbers\": [20, 20, 610, 780], \"reported\": [20, 20, 600, 780], \"default\": false, "
          "\"taken_as_intersection\": true",
          "\"numbers\": [700, 900, 800, 1000], \"reported\": [600, 800, 600, 800], \"default\": false, "
          "\"taken_as_intersection\": true, \"width\": 0, \"height\": 0"},
         false,
         nullptr},
        {"sizes for people: inches to three decimals, the corners the host reports in them too",
         {"boxes", fixture("own-trimbox.pdf"), "--pages=2", "--units=in"},
         kOk,
         {"2     TrimBox   own [8.504 8.504 603.78 850.394]              [0.118 0.118 8.386 11.811] in  "
          "8.268 x "
          "11.693 in"},
         false,
         nullptr},
        {"sizes for people: German writes the decimal comma",
         {"--language=DEU", "boxes", fixture("own-trimbox.pdf"), "--pages=2", "--units=cm"},
         kOk,
         {"eigen [8.504 8.504 603.78 850.394]            [0,3 0,3 21,3 30] cm  21 x 29,7 cm",
          "[0 0 21,6 30,3] cm (Vorgabe)  21,6 x 30,3 cm"},
         false,
         nullptr},
        {"boxes shows a run of like pages once; a page turned a quarter has its width and height as seen",
         {"boxes", fixture("like-pages.pdf"), "--units=mm"},
         kOk,
         {"page  box       entry in the file                             host reports\n"
          "1-4   Rotate    0\n"
          "1-4   MediaBox  own [0 0 612 792]                             [0 0 215.9 279.4] mm  215.9 x 279.4 "
          "mm\n",
          "1-4   ArtBox    missing                                       [0 0 215.9 279.4] mm (default)  "
          "215.9 x "
          "279.4 mm\n5-6   Rotate    0\n",
          "7     Rotate    90\n"
          "7     MediaBox  own [0 0 612 792]                             [0 0 215.9 279.4] mm  279.4 x 215.9 "
          "mm\n",
          "7     TrimBox   own [36 36 576 756]                           [12.7 12.7 203.2 266.7] mm  254 x "
          "190.5 mm\n",
          "\n8     Rotate    0\n"},
         false,
         nullptr},
        {"boxes --all-pages shows every page",
         {"boxes", fixture("like-pages.pdf"), "--all-pages", "--pages=3-5"},
         kOk,
         {"page  box       entry in the file                             host reports\n3     Rotate    0\n",
          "\n4     Rotate    0\n", "\n5     Rotate    0\n", "\n5     MediaBox  own [0 0 595 842]"},
         false,
         nullptr},
        {"boxes shows the file's numbers beside the intersection it reports",
         {"boxes", fixture("beyond-mediabox.pdf"), "--pages=3"},
         kOk,
         {"3     TrimBox   own [20 20 610 780]", "[20 20 600 780] (within the MediaBox)  580 x 760 pt",
          "page 8: /CropBox [-20 -20 620 820] reaches outside the MediaBox [0 0 600 800]: taken as its "
          "intersection [0 0 600 800]"},
         false,
         nullptr},
        {"a page tree that loops: the command ends at the looping entry, nothing saved",
         {"crop", "trim", fixture("tree-loop.pdf"), "-o", "OUT"},
         kDocumentError,
         {"page 3: the page tree reaches object 2 0 R a second time", "nothing was saved"},
         false,
         nullptr},
        {"a page tree that loops: boxes lists the pages it can read and fails the file, as crop does",
         {"boxes", fixture("tree-loop.pdf")},
         kDocumentError,
         {"1 entry of the page tree is not a usable page",
          "3     Rotate    unreadable: ", "tree-loop.pdf: 1 page cannot be read"},
         false,
         nullptr},
        {"a page tree that loops: render says so too, and draws the pages it shows",
         {"render", fixture("tree-loop.pdf"), "-o", "OUT", "--layout=continuous"},
         kOk,
         {"1 entry of the page tree is not a usable page", "pages 1 to 2 of 3"},
         true,
         nullptr},
        {"a damaged file: the pages counted are said to be those of the repaired page tree",
         {"boxes", fixture("broken-xref.pdf")},
         kOk,
         {"was repaired when opened; its 1 page is the page tree as MuPDF rebuilt it"},
         false,
         nullptr},
        {"a file that needs a password, none given",
         {"crop", "trim", fixture("needs-password.pdf"), "-o", "OUT"},
         kDocumentError,
         {"needs a password to open (give it with --password; a file that other readers open without one is "
          "encrypted in a way MuPDF 1.21 cannot read)"},
         false,
         nullptr},
        {"a file that needs a password, a wrong one given",
         {"boxes", fixture("needs-password.pdf"), "--password", "guess"},
         kDocumentError,
         {"neither the file's user nor its owner password"},
         false,
         nullptr},
        {"a file that needs a password, the user password given",
         {"crop", "trim", fixture("needs-password.pdf"), "--password", "kalvet-user", "-o", "OUT"},
         kOk,
         {"saved"},
         true,
         "kalvet-user"},
        {"permissions forbid changes: cropping refused",
         {"crop", "trim", fixture("no-changes-allowed.pdf"), "-o", "OUT"},
         kRefused,
         {"is not cropped: the file's permissions do not allow changes; give its owner password"},
         false,
         nullptr},
        {"permissions forbid changes, but no page has the box: nothing to refuse",
         {"crop", "bleed", fixture("no-changes-allowed.pdf"), "-o", "OUT"},
         kNothingToChange,
         {"0 cropped to their BleedBox", "nothing changed"},
         true,
         nullptr},
        {"permissions forbid changes: set is refused in its own words",
         {"set", "trim=30,30,500,700", fixture("no-changes-allowed.pdf"), "-o", "OUT"},
         kRefused,
         {"not changed: the file's permissions do not allow changes; give its owner password with --password "
          "to "
          "change its boxes"},
         false,
         nullptr},
        {"permissions forbid changes: the boxes can still be read",
         {"boxes", fixture("no-changes-allowed.pdf")},
         kOk,
         {"1     TrimBox   own [36 36 576 756]"},
         false,
         nullptr},
        {"permissions forbid changes: the owner password lifts them",
         {"crop", "trim", fixture("no-changes-allowed.pdf"), "--password", "kalvet-owner", "-o", "OUT"},
         kOk,
         {"saved"},
         true,
         "kalvet-owner"},
        {"a file MuPDF had to repair: saved as a full rewrite, with a notice",
         {"crop", "trim", fixture("broken-xref.pdf"), "-o", "OUT"},
         kOk,
         {"(full rewrite)", "had to be repaired when opened; it was saved as a full rewrite"},
         true,
         ""},
        {"a repaired file whose /ID is damaged: the full rewrite leaves the damaged /ID out",
         {"crop", "trim", fixture("damaged-identifier.pdf"), "-o", "OUT"},
         kOk,
         {"1 cropped", "(full rewrite)"},
         true,
         ""},
        {"an encrypted file MuPDF had to repair: a full rewrite that opens with the same password",
         {"crop", "trim", fixture("encrypted-repaired.pdf"), "-o", "OUT"},
         kOk,
         {"3 cropped", "(full rewrite)", "had to be repaired"},
         true,
         ""},
        {"a hybrid-reference file MuPDF cannot append to: a full rewrite, with a notice",
         {"crop", "trim", fixture("hybrid-xref.pdf"), "-o", "OUT"},
         kOk,
         {"1 cropped", "(full rewrite)",
          "cannot append an update to this file (its cross-reference mixes tables and streams), so it was "
          "saved as a full rewrite"},
         true,
         ""},
        {"an update whose /Prev loops back: the pages are found by rebuilding the xref",
         {"crop", "trim", fixture("update-loop.pdf"), "-o", "OUT"},
         kOk,
         {"1 page, 1 cropped", "(full rewrite)"},
         true,
         ""},
        {"an encryption key length MuPDF cannot use: refused, saying so",
         {"boxes", fixture("encryption-bad-length.pdf")},
         kDocumentError,
         {"the file's encryption gives a key length (/Length) other than 40 to 128 bits"},
         false,
         nullptr},
        {"a catalogue whose /Pages is missing: refused, saying so",
         {"boxes", fixture("catalog-without-pages.pdf")},
         kDocumentError,
         {"the file's catalogue has no page tree (its /Pages is missing or not a dictionary), so its pages "
          "cannot be found"},
         false,
         nullptr},
    };
    // A fresh folder for each row, so the entry count below sees only this row's output and no
    // file of an earlier row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const kalvet_test::TempFolder folder;
        // render writes a PNG file, and takes no other name.
        const std::string out = folder.join(row.arguments[0] == "render" ? "out.png" : "out.pdf");
        // Only an argument equal to the whole word OUT is replaced, by the path chosen above, so
        // each row runs against its own folder.
        std::vector<std::string> arguments = row.arguments;
        for (std::string& argument : arguments)
            if (argument == "OUT")
                argument = out;
        const kalvet_test::CommandResult result = kalvetHost(arguments);
        EXPECT_EQ(result.exitCode, row.exitCode) << result.output;
        // Each expected part is looked for on its own, so parts may come in any order and between
        // any other text; a part that spans lines, as in the like-pages rows, must match its
        // newlines exactly.
        for (const std::string& part : row.says)
            EXPECT_NE(result.output.find(part), std::string::npos) << "no \"" << part << "\" in\n"
                                                                   << result.output;
        // Compared both ways: a failing command must leave no output file, and an unchanged crop
        // with -o must still leave its copy.
        EXPECT_EQ(kalvet_test::exists(out), row.writes);
        // Exactly one entry when writing, none otherwise: a temporary file left beside the output
        // makes the count differ.
        EXPECT_EQ(folder.entries().size(), row.writes ? 1u : 0u) << "no temporary file is left behind";
        if (row.readWith != nullptr) {
            // qpdf --check exits 0 only when it finds neither errors nor warnings, so a saved file
            // that qpdf reads with complaints fails the row as well.
            const kalvet_test::CommandResult check =
                kalvet_test::run({"qpdf", "--check", std::string("--password=") + row.readWith, out});
            EXPECT_EQ(check.exitCode, 0) << check.output;
        }
    }
}

// An encrypted file that had to be repaired is written whole with its encryption as it was: the same
// method, no user password, and the owner password still the owner's.
TEST(CommandLine, RepairedEncryptedFileKeepsItsPasswords) {
    const kalvet_test::TempFolder folder;
    const std::string out = folder.join("out.pdf");
    // The fixture is encrypted and has to be repaired when opened, which makes the crop a full
    // rewrite, whose encryption the checks below look at.
    const auto crop = kalvetHost({"crop", "trim", fixture("encrypted-repaired.pdf"), "-o", out});
    ASSERT_EQ(crop.exitCode, kOk) << crop.output;
    // Read with no password given; qpdf reports the encryption, and the user password line must
    // show nothing after the equals sign.
    const auto asUser = kalvet_test::run({"qpdf", "--show-encryption", out});
    EXPECT_EQ(asUser.exitCode, 0) << asUser.output;
    // R = 6 is the revision of the standard security handler that qpdf prints; the rewritten file
    // must carry it.
    EXPECT_NE(asUser.output.find("R = 6"), std::string::npos) << asUser.output;
    EXPECT_NE(asUser.output.find("User password = \n"), std::string::npos) << asUser.output;
    // Given kalvet-owner, qpdf must recognise it as the owner password, so the rewrite kept the
    // owner's password as well as the method.
    const auto asOwner = kalvet_test::run({"qpdf", "--show-encryption", "--password=kalvet-owner", out});
    EXPECT_NE(asOwner.output.find("Supplied password is owner password"), std::string::npos)
        << asOwner.output;
    // The crop's effect survives the encryption: page 1's MediaBox entry now holds the corners [36
    // 36 576 756].
    const auto boxes = kalvetHost({"boxes", out});
    EXPECT_NE(boxes.output.find("1     MediaBox  own [36 36 576 756]"), std::string::npos) << boxes.output;
}

// A crop that changes no page saves nothing: -o writes a byte-for-byte copy, --in-place leaves the file
// as it was, and neither appends a revision. The exit status says so, apart from a real crop.
TEST(CommandLine, CropThatChangesNothingSavesNothing) {
    const kalvet_test::TempFolder folder;
    // Read once: both the -o copy and the in-place file are compared byte for byte with these
    // bytes, which also shows that no revision was appended to either.
    const std::string original = kalvet_test::readBytes(fixture("no-boxes.pdf"));
    const std::string out = folder.join("out.pdf");
    // No page of no-boxes.pdf has a TrimBox, so nothing is cropped and the run ends with
    // kNothingToChange.
    const auto copy = kalvetHost({"crop", "trim", fixture("no-boxes.pdf"), "-o", out});
    ASSERT_EQ(copy.exitCode, kNothingToChange) << copy.output;
    EXPECT_NE(copy.output.find("0 cropped"), std::string::npos) << copy.output;
    EXPECT_NE(copy.output.find("nothing changed; " + out + " is an unchanged copy"), std::string::npos)
        << copy.output;
    EXPECT_EQ(kalvet_test::readBytes(out), original);

    const std::string inPlace = folder.join("in-place.pdf");
    // The in-place run works on a copy in the folder, never on the fixture itself.
    kalvet_test::writeBytes(inPlace, original);
    // Taken before the run: equal bytes alone would not show that the file was left unwritten,
    // since a rewrite with the same bytes would still change this time.
    const auto before = std::filesystem::last_write_time(inPlace);
    const auto same = kalvetHost({"crop", "trim", inPlace, "--in-place"});
    ASSERT_EQ(same.exitCode, kNothingToChange) << same.output;
    EXPECT_NE(same.output.find("left as it was"), std::string::npos) << same.output;
    EXPECT_EQ(kalvet_test::readBytes(inPlace), original);
    EXPECT_EQ(std::filesystem::last_write_time(inPlace), before);
    // The folder holds out.pdf and in-place.pdf; a third entry would be a temporary file one of
    // the runs left.
    EXPECT_EQ(folder.entries().size(), 2u) << "no temporary file is left behind";
}

// choose says what happened: the new state of "Show TrimBox"; a submenu, a separator or no item at all
// is refused; and a settings file that cannot be written (a folder in its place) shows the plug-in's
// box on standard error and fails, instead of "chose" and exit 0 with the toggle lost.
TEST(CommandLine, ChooseSaysWhatHappened) {
    // Every run below gets this folder as HOME, so the settings start absent for this test and
    // then carry the toggle from one process to the next: the first choose turns Show TrimBox on,
    // the second turns it off.
    const kalvet_test::TempFolder home; // the plug-in's settings live under HOME
    auto choose = [&home](const std::string& item) {
        return kalvet_test::run(kalvet_test::kalvetHostCommand({"choose", item}, {"HOME=" + home.path()}));
    };
    const auto on = choose("Edit > Kalvet > Show TrimBox");
    EXPECT_EQ(on.exitCode, kOk) << on.output;
    EXPECT_NE(on.output.find("chose Show TrimBox (KALVET:showTrimBox): now on"), std::string::npos)
        << on.output;
    // The same item by its name instead of its titles; it toggles the state the first run saved.
    const auto off = choose("KALVET:showTrimBox");
    EXPECT_NE(off.output.find("now off"), std::string::npos) << off.output;
    // A submenu's path, an empty string and a path with no titles: each is a usage error, and no
    // output claims a choice.
    for (const char* notAnItem : {"Edit > Kalvet", "", " > "}) {
        const auto refused = choose(notAnItem);
        EXPECT_EQ(refused.exitCode, kUsageError) << notAnItem << "\n" << refused.output;
        EXPECT_EQ(refused.output.find("chose"), std::string::npos) << refused.output;
    }

    // The earlier runs wrote Kalvet.ini here. It is removed first because create_directories fails
    // on a path that is a regular file; the folder made in its place keeps the plug-in's next save
    // from writing the settings.
    const std::filesystem::path settings =
        std::filesystem::path(home.path()) / ".config" / "Brenholt" / "Kalvet.ini";
    std::filesystem::remove(settings);
    std::filesystem::create_directories(settings);
    // The toggle once more: it must fail with the save error and the plug-in's message naming the
    // settings path.
    const auto failed = choose("Edit > Kalvet > Show TrimBox");
    EXPECT_EQ(failed.exitCode, kSaveError) << failed.output;
    EXPECT_NE(failed.output.find("The settings could not be saved. (" + settings.string() + ")"),
              std::string::npos)
        << failed.output;
    EXPECT_EQ(failed.output.find("chose"), std::string::npos) << failed.output;
}

// A second crop finds every page at its TrimBox already: it says so, and appends no revision.
TEST(CommandLine, ASecondCropFindsThePagesAtTheirBoxAndAppendsNothing) {
    const kalvet_test::TempFolder folder;
    const std::string file = folder.join("twice.pdf");
    // A copy, since both crops below work in place.
    kalvet_test::writeBytes(file, kalvet_test::readBytes(fixture("own-trimbox.pdf")));
    const auto first = kalvetHost({"crop", "trim", file, "--in-place"});
    ASSERT_EQ(first.exitCode, kOk) << first.output;
    EXPECT_NE(first.output.find("3 pages, 3 cropped to their TrimBox"), std::string::npos) << first.output;
    // The bytes after the first crop; the second crop must leave exactly these, so it appended no
    // revision.
    const std::string once = kalvet_test::readBytes(file);
    const auto second = kalvetHost({"crop", "trim", file, "--in-place"});
    // The first run cropped all 3 pages, so the second finds each at its TrimBox and ends with
    // kNothingToChange.
    ASSERT_EQ(second.exitCode, kNothingToChange) << second.output;
    EXPECT_NE(second.output.find("3 pages, 0 cropped to their TrimBox, 3 already at their TrimBox"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(kalvet_test::readBytes(file), once);
}

// --password-file keeps passwords off the command line, and gives each file of a batch its own: a line
// with a password alone for every file, "FILE<TAB>PASSWORD" for one.
TEST(CommandLine, PasswordFileGivesEachFileItsPassword) {
    const kalvet_test::TempFolder folder;
    const std::string passwords = folder.join("passwords");
    // Two lines: a bare password, kalvet-owner, for every file without a line of its own, and
    // FILE<TAB>kalvet-user for needs-password.pdf alone, its path written as it is passed on the
    // command line below.
    kalvet_test::writeBytes(passwords, "kalvet-owner\n" + fixture("needs-password.pdf") + "\tkalvet-user\n");
    const auto both =
        kalvetHost({"crop", "trim", fixture("needs-password.pdf"), fixture("no-changes-allowed.pdf"),
                    "--dry-run", "--password-file", passwords});
    // Each file opens with the password meant for it, so neither is refused and the run ends with
    // kOk.
    EXPECT_EQ(both.exitCode, kOk) << both.output;
    EXPECT_NE(both.output.find("needs-password.pdf: 3 pages, 3 would be cropped"), std::string::npos)
        << both.output;
    EXPECT_NE(both.output.find("no-changes-allowed.pdf: 3 pages, 3 would be cropped"), std::string::npos)
        << both.output << "the owner's password, for every other file, lifts its limits";
    // The user password is only in the password file, never in what kalvet-host prints.
    EXPECT_EQ(both.output.find("kalvet-user"), std::string::npos) << "no password is shown";

    // A password file that does not exist is a usage error naming --password-file.
    const auto missing =
        kalvetHost({"boxes", fixture("own-trimbox.pdf"), "--password-file", folder.join("none")});
    EXPECT_EQ(missing.exitCode, kUsageError) << missing.output;
    EXPECT_NE(missing.output.find("--password-file: cannot read"), std::string::npos) << missing.output;
}

// boxes --json: one object per file, one per page, every box with its entry as the file holds it and the
// box the host reports, its size in the units asked for; read back with a JSON parser.
TEST(CommandLine, BoxesAsJsonForScripts) {
    // Standard output alone: the warnings about the malformed file go to standard error.
    const auto result = kalvet_test::kalvetHost(
        {"boxes", "--json", "--units=mm", fixture("own-trimbox.pdf"), fixture("malformed-trimbox.pdf")},
        kalvet_test::Streams::standardOutput);
    ASSERT_EQ(result.exitCode, kOk) << result.output;
    // The whole of standard output must parse as one JSON value; any other text there, a warning
    // included, makes parse throw and the test fail.
    const nlohmann::json files = nlohmann::json::parse(result.output);
    // An array with one object per file, in the order the files were named.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]["file"], fixture("own-trimbox.pdf"));
    ASSERT_EQ(files[0]["pages"].size(), 3u);
    const nlohmann::json& page1 = files[0]["pages"][0];
    EXPECT_EQ(page1["page"], 1);
    EXPECT_EQ(page1["rotate"], 0);
    const nlohmann::json& trim = page1["boxes"]["TrimBox"];
    EXPECT_EQ(trim["entry"], "own");
    // numbers is the entry as the file holds it, reported the box the host gives; here they agree,
    // the entry reported unchanged.
    EXPECT_EQ(trim["numbers"], nlohmann::json::parse("[36, 36, 576, 756]"));
    EXPECT_EQ(trim["reported"], nlohmann::json::parse("[36, 36, 576, 756]"));
    EXPECT_EQ(trim["default"], false);
    // The width is 576 - 36 = 540 points; in millimetres 540 / 72 * 25.4 = 190.5, checked to
    // within a thousandth.
    EXPECT_NEAR(trim["width"].get<double>(), 540 / 72.0 * 25.4, 1e-3);
    EXPECT_EQ(trim["units"], "mm");
    const nlohmann::json& crop = page1["boxes"]["CropBox"];
    // A box the page lacks has entry missing and no numbers, yet default true: the host still
    // reports a box for it.
    EXPECT_EQ(crop["entry"], "missing");
    EXPECT_FALSE(crop.contains("numbers"));
    EXPECT_EQ(crop["default"], true);
    EXPECT_EQ(page1["boxes"].size(), 5u) << "MediaBox, CropBox, TrimBox, BleedBox, ArtBox";
    // Page 2 of the malformed file: its TrimBox names its fault and carries an error, and has no
    // reported box.
    const nlohmann::json& malformed = files[1]["pages"][1]["boxes"]["TrimBox"];
    EXPECT_EQ(malformed["entry"], "own");
    EXPECT_EQ(malformed["malformed"], "element 1 is not a number");
    EXPECT_TRUE(malformed.contains("error"));
    EXPECT_FALSE(malformed.contains("reported"));

    // One entry for every page, runs of like pages or not; width and height as the page is seen, the
    // corners in PDF points.
    const auto like = kalvet_test::kalvetHost({"boxes", "--json", fixture("like-pages.pdf")},
                                              kalvet_test::Streams::standardOutput);
    ASSERT_EQ(like.exitCode, kOk) << like.output;
    // like-pages.pdf has 8 pages; the table shows a run of like pages once, but the JSON has an
    // entry for every page.
    const nlohmann::json likePages = nlohmann::json::parse(like.output)[0]["pages"];
    ASSERT_EQ(likePages.size(), 8u);
    // Index 6 is page 7, turned a quarter. The reported corners stay in PDF points, [36 36 576
    // 756], while width and height follow the page as seen: 756 - 36 = 720 wide and 576 - 36 = 540
    // high. Page 1, unturned, has them the other way round. Without --units they are points.
    const nlohmann::json& turned = likePages[6];
    EXPECT_EQ(turned["rotate"], 90);
    EXPECT_EQ(turned["boxes"]["TrimBox"]["reported"], nlohmann::json::parse("[36, 36, 576, 756]"));
    EXPECT_EQ(turned["boxes"]["TrimBox"]["width"], 720);
    EXPECT_EQ(turned["boxes"]["TrimBox"]["height"], 540);
    EXPECT_EQ(likePages[0]["boxes"]["TrimBox"]["width"], 540);
    EXPECT_EQ(likePages[0]["boxes"]["TrimBox"]["height"], 720);

    // One file of two cannot be opened: the run ends with kSomeFilesFailed and still names that
    // file's fault.
    const auto oneMissing = kalvetHost({"boxes", fixture("own-trimbox.pdf"), fixture("no-such-file.pdf")});
    EXPECT_EQ(oneMissing.exitCode, kSomeFilesFailed) << oneMissing.output;
    EXPECT_NE(oneMissing.output.find("cannot open " + fixture("no-such-file.pdf") + ": not found"),
              std::string::npos)
        << oneMissing.output;
    // A file that fails keeps its place in the JSON, with why.
    const auto inJson = kalvet_test::kalvetHost({"boxes", "--json", fixture("no-such-file.pdf"),
                                                 fixture("own-trimbox.pdf"), fixture("not-a-pdf.pdf")},
                                                kalvet_test::Streams::standardOutput);
    EXPECT_EQ(inJson.exitCode, kSomeFilesFailed) << inJson.output;
    // Three entries for three files, in order: the missing file and the one that is no PDF keep
    // their places with an error, and between them the readable file has its 3 pages.
    const nlohmann::json entries = nlohmann::json::parse(inJson.output);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["file"], fixture("no-such-file.pdf"));
    EXPECT_NE(entries[0]["error"].get<std::string>().find("not found"), std::string::npos);
    EXPECT_EQ(entries[1]["pages"].size(), 3u);
    EXPECT_NE(entries[2]["error"].get<std::string>().find("is not a PDF file"), std::string::npos);

    // A page the file cannot use keeps its place too, with why and no boxes; the pages around it are whole.
    const auto loop = kalvet_test::kalvetHost({"boxes", "--json", fixture("tree-loop.pdf")},
                                              kalvet_test::Streams::standardOutput);
    // The looping file alone ends with kDocumentError, yet standard output still holds its JSON,
    // with an entry for each of its 3 pages.
    EXPECT_EQ(loop.exitCode, kDocumentError) << loop.output;
    const nlohmann::json loopPages = nlohmann::json::parse(loop.output)[0]["pages"];
    ASSERT_EQ(loopPages.size(), 3u) << loop.output;
    // Page 2 has all five boxes; page 3 keeps its number and an error naming the object reached
    // twice, but has no boxes key at all.
    EXPECT_EQ(loopPages[1]["boxes"].size(), 5u);
    EXPECT_EQ(loopPages[2]["page"], 3);
    EXPECT_FALSE(loopPages[2].contains("boxes"));
    EXPECT_NE(loopPages[2]["error"].get<std::string>().find(
                  "page 3: the page tree reaches object 2 0 R a second time"),
              std::string::npos)
        << loop.output;
}

// --pages takes page ranges as qpdf reads them; boxes --json lists exactly the pages named, in the order
// named. A
// malformed range is a usage error before any file is opened; a page the file lacks fails that file.
TEST(CommandLine, PageRangesAsQpdfWritesThem) {
    // mixed.pdf has 7 pages, so z and r1 both name page 7 in the cases below.
    const std::string sample = fixture("mixed.pdf"); // 7 pages
    // Worked against 7 pages: r3-r1 runs from the third-last page to the last, 5 to 7. z-1:even
    // lists 7 down to 1 and keeps places 2, 4 and 6, giving 6, 4, 2. In 1-5,z:even the list 1, 2,
    // 3, 4, 5, 7 keeps 2, 4, 7. 3,1-2:odd keeps places 1 and 3 of 3, 1, 2, giving 3 and 2. An
    // empty pages vector marks a refused range, judged by says alone.
    const struct {
        const char* range;
        std::vector<int> pages; // empty: refused
        int exitCode;
        const char* says;
    } cases[] = {
        {"1-3,z", {1, 2, 3, 7}, kOk, ""},
        {"r1", {7}, kOk, ""},
        {"r3-r1", {5, 6, 7}, kOk, ""},
        {"4-2", {4, 3, 2}, kOk, ""},
        {"1-7:odd", {1, 3, 5, 7}, kOk, ""},
        {"z-1:even", {6, 4, 2}, kOk, ""},
        {"2,2", {2, 2}, kOk, ""},
        // :odd and :even end the whole list and count places over all its ranges.
        {"1-5,z:even", {2, 4, 7}, kOk, ""},
        {"3,1-2:odd", {3, 2}, kOk, ""},
        {"1-3:even,z", {}, kUsageError, "--pages: 1-3:even is no page range"},
        {":odd", {}, kUsageError, "--pages: :odd is no page range"},
        {"8", {}, kDocumentError, "--pages: 8 names a page the document does not have (it has 7 pages)"},
        {"r8", {}, kDocumentError, "--pages: r8 names a page the document does not have"},
        {"0", {}, kUsageError, "--pages: 0 is no page range"},
        {"1-", {}, kUsageError, "--pages: 1- is no page range"},
        {"1,,2", {}, kUsageError, "--pages: 1,,2 is no page range"},
        {"odd", {}, kUsageError, "--pages: odd is no page range"},
        {"", {}, kUsageError, "--pages wants a page range"},
    };
    // Each range goes to boxes --json as its own argument after --pages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        const auto result = kalvetHost({"boxes", "--json", "--pages", c.range, sample});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        // A refused range is judged by its message alone; its output is not parsed.
        if (c.pages.empty()) {
            EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
            continue;
        }
        // The pages are listed in order and with repeats, so 2,2 must list page 2 twice and 4-2
        // must count down.
        const nlohmann::json files = nlohmann::json::parse(result.output);
        std::vector<int> listed;
        for (const nlohmann::json& page : files.at(0).at("pages"))
            listed.push_back(page.at("page").get<int>());
        EXPECT_EQ(listed, c.pages);
    }
    // qpdf itself selects as many pages, and refuses what is refused here as malformed.
    const kalvet_test::TempFolder folder;
    // The same ranges through qpdf itself, skipping the empty range and those refused for naming a
    // page beyond the file, which is no fault of the range's form.
    for (const auto& c : cases) {
        if (c.exitCode == kDocumentError || std::string(c.range).empty())
            continue;
        SCOPED_TRACE(std::string("qpdf --pages ") + c.range);
        const std::string out = folder.join("selected.pdf");
        // qpdf --empty --pages builds a new file of the selected pages only; its exit status and
        // page count are set against kalvet-host's verdict.
        const auto qpdf = kalvet_test::run({"qpdf", "--empty", "--pages", sample, c.range, "--", out});
        if (c.pages.empty()) {
            // 2 is qpdf's exit status for an error; each range refused above must be refused here
            // too.
            EXPECT_EQ(qpdf.exitCode, 2) << qpdf.output;
            continue;
        }
        ASSERT_EQ(qpdf.exitCode, 0) << qpdf.output;
        // Only the number of pages is compared here; the order is checked through kalvet-host's
        // JSON above.
        EXPECT_EQ(kalvet_test::qpdfPageKeys(out).size(), c.pages.size());
    }
    // The table form: r1 gives a single TrimBox line, for page 7.
    const auto table = kalvetHost({"boxes", "--pages=r1", sample});
    EXPECT_EQ(table.exitCode, kOk);
    EXPECT_EQ(kalvet_test::linesWith(table.output, "TrimBox"), 1) << table.output;
    EXPECT_NE(table.output.find("7     TrimBox"), std::string::npos) << table.output;
}

// crop --json: one object per file on standard output, read back with a JSON parser; the exit status
// tells a crop (0) from a run where no page needed a change (7) and from failures (2, 6).
TEST(CommandLine, CropReportsAsJsonAndItsExitStatusTellsWhatHappened) {
    const kalvet_test::TempFolder folder;
    // Every crop here writes into the folder itself: -o names it, and each output takes its
    // input's name there, as saved shows for mixed.pdf.
    auto crop = [&folder](std::vector<std::string> files) {
        std::vector<std::string> arguments = {"crop", "trim", "--json", "-o", folder.path()};
        arguments.insert(arguments.end(), files.begin(), files.end());
        return kalvet_test::kalvetHost(arguments, kalvet_test::Streams::standardOutput);
    };
    // mixed.pdf is cropped and no-boxes.pdf changes nothing; the run ends with kOk, although the
    // second file alone would end with kNothingToChange.
    const auto both = crop({fixture("mixed.pdf"), fixture("no-boxes.pdf")});
    ASSERT_EQ(both.exitCode, kOk) << both.output;
    const nlohmann::json files = nlohmann::json::parse(both.output);
    ASSERT_EQ(files.size(), 2u);
    const nlohmann::json& mixed = files[0];
    EXPECT_EQ(mixed["file"], fixture("mixed.pdf"));
    EXPECT_EQ(mixed["box"], "TrimBox");
    EXPECT_EQ(mixed["dry_run"], false);
    // Of mixed.pdf's 7 pages, 4 are cropped and 3 left alone: 2 without a TrimBox and 1 whose
    // TrimBox is only inherited.
    EXPECT_EQ(mixed["pages"], 7);
    EXPECT_EQ(mixed["cropped"], 4);
    EXPECT_EQ(mixed["already_at_box"], 0);
    EXPECT_EQ(mixed["left_alone"],
              nlohmann::json::parse(R"({"no_box": 2, "inherited_only": 1, "no_area": 0, "other": 0})"));
    EXPECT_EQ(mixed["saved"], folder.join("mixed.pdf"));
    // A changed file is saved as an incremental update; the unchanged one below is saved as a
    // copy.
    EXPECT_EQ(mixed["saving"], "incremental");
    EXPECT_EQ(mixed["error"], nullptr);
    EXPECT_EQ(mixed["exit"], kOk);
    EXPECT_EQ(files[1]["cropped"], 0);
    EXPECT_EQ(files[1]["saving"], "copy");
    EXPECT_EQ(files[1]["exit"], kNothingToChange) << "the file's own outcome: alone, it ends with 7";
    EXPECT_EQ(files[1]["left_alone"]["no_box"], 2);

    // The cropped file again, and the file without boxes: nothing to change anywhere.
    const auto again = crop({folder.join("mixed.pdf"), fixture("no-boxes.pdf")});
    // A dry run on the cropped mixed.pdf, whose 4 cropped pages are now at their TrimBox, and on
    // no-boxes.pdf: no page anywhere needs a change.
    const auto nothing = kalvet_test::kalvetHost(
        {"crop", "trim", "--json", "--dry-run", folder.join("mixed.pdf"), fixture("no-boxes.pdf")},
        kalvet_test::Streams::standardOutput);
    EXPECT_EQ(nothing.exitCode, kNothingToChange) << nothing.output;
    EXPECT_EQ(nlohmann::json::parse(nothing.output)[0]["already_at_box"], 4);
    // A file's "exit" is what the process ends with when it is the only file; set reports the same way.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"crop", "trim", fixture("no-boxes.pdf")},
          {"crop", "trim", fixture("own-trimbox.pdf")},
          {"set", "trim=36,36,576,756", "--pages=1", fixture("own-trimbox.pdf")},
          {"set", "trim=30,30,500,700", "--pages=1", fixture("own-trimbox.pdf")}}) {
        std::vector<std::string> arguments = command;
        // The options follow the file names, so they must be accepted after the operands too.
        arguments.insert(arguments.end(), {"--json", "--dry-run"});
        const auto alone = kalvet_test::kalvetHost(arguments, kalvet_test::Streams::standardOutput);
        // For each of the four, the exit in the JSON must equal the process's own exit status.
        EXPECT_EQ(nlohmann::json::parse(alone.output)[0]["exit"], alone.exitCode) << alone.output;
    }
    // Writing mixed.pdf into the folder it was read from would overwrite its own input, so that
    // file is refused and the run ends with kSomeFilesFailed.
    EXPECT_EQ(again.exitCode, kSomeFilesFailed) << again.output;
    EXPECT_EQ(nlohmann::json::parse(again.output)[0]["exit"], kRefused)
        << "the result would be its own input";

    // The file that is no PDF comes first; its failure does not stop the next file, which is still
    // cropped on all 3 pages.
    const auto broken = crop({fixture("not-a-pdf.pdf"), fixture("own-trimbox.pdf")});
    EXPECT_EQ(broken.exitCode, kSomeFilesFailed) << broken.output;
    const nlohmann::json reports = nlohmann::json::parse(broken.output);
    EXPECT_EQ(reports[0]["exit"], kDocumentError);
    EXPECT_NE(reports[0]["error"].get<std::string>().find("is not a PDF file"), std::string::npos);
    // A failed file has no pages key at all, and saved is null.
    EXPECT_FALSE(reports[0].contains("pages"));
    EXPECT_EQ(reports[0]["saved"], nullptr);
    EXPECT_EQ(reports[1]["cropped"], 3);

    // --quiet: a crop that works prints nothing at all.
    const auto quiet =
        kalvetHost({"crop", "trim", "--quiet", fixture("own-trimbox.pdf"), "-o", folder.join("quiet.pdf")});
    EXPECT_EQ(quiet.exitCode, kOk);
    EXPECT_EQ(quiet.output, "");
}

// A full rewrite of a file that packs its objects into object streams grows (MuPDF writes none), and the
// notice says by how much; an incremental update of the same file says nothing of the kind.
TEST(CommandLine, AFullRewriteThatGrowsSaysSo) {
    const kalvet_test::TempFolder folder;
    const std::string packed = folder.join("packed.pdf");
    // qpdf packs the objects of mixed.pdf into object streams, giving a compact input to set the
    // rewrite's size against.
    const auto made = kalvet_test::run({"qpdf", "--object-streams=generate", fixture("mixed.pdf"), packed});
    ASSERT_EQ(made.exitCode, kOk) << made.output;
    // --full asks for the full rewrite; its notice gives the growth as a ratio to the input's size
    // and names the reason.
    const auto full = kalvetHost({"crop", "trim", packed, "-o", folder.join("full.pdf"), "--full"});
    ASSERT_EQ(full.exitCode, kOk) << full.output;
    EXPECT_NE(full.output.find("the full rewrite is "), std::string::npos) << full.output;
    EXPECT_NE(full.output.find("times the input's"), std::string::npos) << full.output;
    EXPECT_NE(full.output.find("MuPDF writes no object streams"), std::string::npos) << full.output;
    // Without --full the crop is an incremental update to the packed input, and prints no such
    // notice.
    const auto incremental = kalvetHost({"crop", "trim", packed, "-o", folder.join("incremental.pdf")});
    ASSERT_EQ(incremental.exitCode, kOk) << incremental.output;
    EXPECT_EQ(incremental.output.find("the full rewrite is"), std::string::npos) << incremental.output;
}

// The corrected /Count is what the saved file says.
TEST(CommandLine, SavedFileCarriesTheCorrectedCount) {
    const kalvet_test::TempFolder folder;
    const std::string out = folder.join("out.pdf");
    // The input's /Count claims 2000000000 pages over a tree that holds one.
    const auto result = kalvetHost({"crop", "trim", fixture("count-two-billion.pdf"), "-o", out});
    ASSERT_EQ(result.exitCode, kOk) << result.output;
    // qpdf counts the pages of the saved file: one, as the corrected count says.
    const kalvet_test::CommandResult pages = kalvet_test::run({"qpdf", "--show-npages", out});
    EXPECT_EQ(pages.output, "1\n");
    // qpdfCheck must exit 0 on the saved file as well.
    const kalvet_test::CommandResult check = kalvet_test::qpdfCheck(out);
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// Page trees that lie about their size cost what the real pages cost: neither memory nor output grows
// with what /Count claims. The bound is taken against the same program on a small, honest file.
TEST(CommandLine, LyingPageTreesCostWhatTheirRealPagesCost) {
    const kalvet_test::TempFolder folder;
    // The honest three-page file sets the memory the program needs anyway; each lying file may use
    // at most the allowance below on top of it.
    const auto baseline =
        kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), "-o", folder.join("a.pdf")});
    ASSERT_EQ(baseline.exitCode, kOk) << baseline.output;
    // 8 * 1024 kilobytes: 8 MiB of slack over the baseline's peak resident size.
    const long fewMegabytesKb = 8 * 1024;
    const struct {
        const char* file;
        size_t outputBytes;
    } cases[] = {
        {"count-two-billion.pdf", 2000}, {"count-hundred-thousand.pdf", 2000}, {"tree-shared.pdf", 64000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each file is read by boxes and cropped by crop; both outputs and both memory peaks are
        // bounded.
        for (const char* command : {"boxes", "crop"}) {
            std::vector<std::string> arguments = {command, fixture(c.file)};
            // crop needs its box and an output, so its command line replaces the plain one; every
            // case writes to the same b.pdf.
            if (std::string(command) == "crop")
                arguments = {"crop", "trim", fixture(c.file), "-o", folder.join("b.pdf")};
            const auto result = kalvetHost(arguments);
            // Set against the baseline, not an absolute figure, so the bound holds whatever the
            // program needs for an honest file.
            EXPECT_LE(result.maxResidentKb, baseline.maxResidentKb + fewMegabytesKb) << command;
            EXPECT_LE(result.output.size(), c.outputBytes) << command << "\n" << result.output;
        }
    }
}

// The corpus's signed file forbids changes (encrypted, "modify anything: not allowed", certified with no
// changes permitted), but its one TrimBox is its MediaBox, which the page shows already: nothing would
// change, so nothing is refused, with or without --break-signatures. Its boxes can be read.
TEST(CommandLine, CorpusSignedRestrictedFileThatWouldNotChangeIsNotRefused) {
    // KALVET_CORPUS_DIR names a corpus folder; without this file the test is skipped, not failed.
    const std::string file = std::string(KALVET_CORPUS_DIR) + "/qpdf__minimal-signed-restricted.pdf";
    if (!kalvet_test::exists(file))
        GTEST_SKIP() << "no corpus beside the project";
    const kalvet_test::TempFolder folder;
    const std::string out = folder.join("out.pdf");
    // Once without and once with --break-signatures: both must end with kNothingToChange and an
    // unchanged copy, since no page needs a change.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--break-signatures"}}) {
        std::vector<std::string> arguments = {"crop", "trim", file, "-o", out};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const auto unchanged = kalvetHost(arguments);
        EXPECT_EQ(unchanged.exitCode, kNothingToChange) << unchanged.output;
        EXPECT_NE(unchanged.output.find("1 already at their TrimBox"), std::string::npos) << unchanged.output;
        // Byte for byte the input, so nothing was appended after the signed content.
        EXPECT_EQ(kalvet_test::readBytes(out), kalvet_test::readBytes(file)) << "an unchanged copy";
    }
    const auto boxes = kalvetHost({"boxes", file});
    EXPECT_EQ(boxes.exitCode, kOk) << boxes.output;
    EXPECT_NE(boxes.output.find("TrimBox   own ["), std::string::npos) << boxes.output;
}

// Box names are taken as people type them wherever a command reads one (crop's box, set's settings,
// render's --box), and a misspelt one is answered with the name meant.
TEST(CommandLine, BoxNamesAsPeopleTypeThem) {
    const std::string file = fixture("both-boxes.pdf");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    };
    // Case and a trailing Box are ignored (TrimBox, bleedbox, TRIMBOX). A misspelling such as
    // trimm, tirm or tirmbox is refused with the name meant, alike in crop's box, set's settings
    // and render's --box.
    const Case cases[] = {
        {{"crop", "TrimBox", file, "--dry-run"}, kOk, "2 would be cropped to their TrimBox"},
        {{"crop", "bleedbox", file, "--dry-run"}, kOk, "would be cropped to their BleedBox"},
        {{"crop", "trimm", file, "--dry-run"},
         kUsageError,
         "crop wants trim or bleed, not trimm (did you mean trim?)"},
        {{"set", "CropBox=TRIMBOX", file, "--dry-run"}, kOk, "CropBox none -> 592 x 832 pt"},
        {{"set", "crop=tirmbox", file, "--dry-run"}, kUsageError, "(did you mean trim?)"},
        {{"render", file, "--box=tirm", "-o", "x.png"},
         kUsageError,
         "--box wants media, crop, bleed, trim or art, not tirm "
         "(did you mean trim?)"},
    };
    // Each case checks its exit status and one part of its output.
    for (const Case& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.arguments));
        const kalvet_test::CommandResult result = kalvetHost(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }
}

} // namespace
