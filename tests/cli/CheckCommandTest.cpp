// kalvet-host check on box-rules.pdf, a fixture with a page for each rule (and clean, rotated and
// inherited ones): each rule names exactly its pages, in the report for people and in the JSON, and the
// exit status tells a pass from a broken rule and from a file that cannot be read.
#include "tests/support/KalvetHost.h"

#include "tests/support/QpdfReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <sstream>

using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using namespace kalvet_test::exit_codes;

namespace {

using RulePages = std::map<std::string, std::vector<int>>;

// The rules the JSON entry of one file names, each with its pages.
RulePages rulesOf(const nlohmann::json& file) {
    // Keyed by rule name in a std::map, so comparing with a case's expected map ignores the order
    // the JSON lists the rules in; if one name came twice, the later entry's pages would replace
    // the earlier ones.
    RulePages rules;
    // nlohmann's at() throws when "rules", "rule" or "pages" is absent, so a file entry without
    // them fails the test rather than reading as no rules broken.
    for (const nlohmann::json& rule : file.at("rules"))
        rules[rule.at("rule").get<std::string>()] = rule.at("pages").get<std::vector<int>>();
    return rules;
}

// Returns the first finding of `rule` on `page`, or nullptr when that rule names no such page; the
// pointer points into `file` and is good only while `file` lives, and callers ASSERT it is not
// null before they use it.
const nlohmann::json* findingOf(const nlohmann::json& file, const std::string& rule, int page) {
    // Every entry is scanned rather than stopping at the first one named `rule`, so a rule listed
    // twice is still searched in full.
    for (const nlohmann::json& entry : file.at("rules"))
        if (entry.at("rule") == rule)
            for (const nlohmann::json& finding : entry.at("findings"))
                if (finding.at("page") == page)
                    return &finding;
    return nullptr;
}

// Each case runs twice, once for the report for people and once with --json, and both runs must
// agree on the exit status.
TEST(CheckCommand, EachRuleNamesItsPagesInTheReportAndTheJson) {
    // The same path is the file checked and the file each printed mend names, so the expected mend
    // lines are built from it.
    const std::string rules = fixture("box-rules.pdf");
    const struct {
        const char* label;
        std::string file;
        std::vector<std::string> options;
        int exitCode;
        const char* verdict;
        // Compared whole with the JSON, so an empty map means no rule may be broken, and any extra
        // rule or page fails the case.
        RulePages broken;
        std::vector<std::string> says; // lines, or parts of lines, of the report for people
    } cases[] = {
        {"every page: each rule on its page",
         rules,
         {},
         kCheckFailed,
         "fail",
         {{"malformed-box", {8}},
          {"no-media-box", {17}},
          {"empty-box", {9}},
          {"inherited-box", {11}},
          {"no-trim-or-art", {2}},
          {"trim-and-art", {3}},
          {"trim-outside-bleed", {4}},
          {"art-outside-bleed", {5}},
          {"outside-crop", {6}},
          {"beyond-media", {7}},
          {"trim-size-differs", {9, 13, 14}},
          {"trim-not-set", {10}}},
         {": fails: 10 rules broken on 10 of 17 pages, trim size 560 x 760 pt on 10 of 17 pages\n",
          "\n  box entry that is not four numbers: page 8 (TrimBox malformed: 3 elements, not 4)\n",
          "\n  no TrimBox or ArtBox: page 2\n",
          "\n  TrimBox outside the BleedBox: page 4 (TrimBox [20 20 580 780], BleedBox [25 10 590 790])\n",
          "\n  warning: trim size differs: page 9 (0 x 760 pt); page 13 (760 x 560 pt, turned); page 14 (360 "
          "x 460 pt)\n",
          "\n  no trim size (no TrimBox of its own): pages 2, 5, 8, 11\n",
          "\n  warning: trim not set (TrimBox equals MediaBox): page 10\n",
          "\n  rotated (sizes as the page is seen): page 12 by 90°\n"}},
        {"clean pages, one turned by /Rotate and seen at the common size",
         rules,
         {"--pages=1,12,15-16"},
         kOk,
         "pass",
         {},
         {": passes: 4 pages, trim size 560 x 760 pt\n",
          "  rotated (sizes as the page is seen): page 12 by 90°\n"}},
        {"a warning passes",
         rules,
         {"--pages=10,1"},
         kOk,
         "warn",
         {{"trim-not-set", {10}}},
         {": passes with warnings: 2 pages, trim size 560 x 760 pt\n"}},
        {"a warning fails with --strict",
         rules,
         {"--pages=1,10", "--strict"},
         kCheckFailed,
         "fail",
         {{"trim-not-set", {10}}},
         {": fails (--strict): 1 warning on 1 of 2 pages, trim size 560 x 760 pt\n"}},
        {"3 mm of bleed: 10 pt is enough, 5 pt is not, and page 16's paper has no room for it",
         rules,
         {"--pages=1,15,16", "--bleed=3mm", "--units=mm"},
         kCheckFailed,
         "fail",
         {{"bleed-too-small", {15, 16}}, {"bleed-beyond-media", {16}}},
         {": fails: 2 rules broken on 2 of 3 pages, trim size 197.56 x 268.11 mm\n",
          "\n  bleed under 3 mm: pages 15-16 (the least 1.76 mm)\n",
          "\n  no room for the bleed within the MediaBox: page 16 (TrimBox [5 20 565 780], MediaBox [0 0 570 "
          "800])\n"}},
        {"0.125 in is 9 pt: page 1's 10 pt of bleed is enough",
         rules,
         {"--pages=1", "--bleed=0.125in"},
         kOk,
         "pass",
         {},
         {}},
        {"per edge: 4 mm at the top is 11.3 pt, more than page 1's 10 pt and the 1 pt tolerance",
         rules,
         {"--pages=1", "--bleed=3,3,3,4mm"},
         kCheckFailed,
         "fail",
         {{"bleed-too-small", {1}}},
         {"\n  bleed under 8.5, 8.5, 8.5, 11.34 pt: page 1 (the least 10 pt)\n"}},
        {"per edge, with a tolerance of 2 pt",
         rules,
         {"--pages=1", "--bleed=3,3,3,4mm", "--tolerance=2pt"},
         kOk,
         "pass",
         {},
         {}},
        {"a differing trim size is a warning: a brochure with an insert is not broken",
         rules,
         {"--pages=1,13,14"},
         kOk,
         "warn",
         {{"trim-size-differs", {13, 14}}},
         {": passes with warnings: 3 pages, trim size 560 x 760 pt on 1 of 3 pages (another size on as "
          "many)\n",
          "\n  warning: trim size differs: page 13 (760 x 560 pt, turned); page 14 (360 x 460 pt)\n"}},
        {"a differing trim size fails with --strict",
         rules,
         {"--pages=1,13", "--strict"},
         kCheckFailed,
         "fail",
         {{"trim-size-differs", {13}}},
         {": fails (--strict): 1 warning on 1 of 2 pages, trim size 560 x 760 pt on 1 of 2 pages (another "
          "size on as many)\n"}},
        {"no TrimBox and a bleed asked for: both findings, and no trim size",
         rules,
         {"--pages=2", "--bleed=3mm", "--units=mm"},
         kCheckFailed,
         "fail",
         {{"no-trim-or-art", {2}}, {"bleed-too-small", {2}}},
         {": fails: 2 rules broken on 1 of 1 page, no trim size: no page has a TrimBox of its own\n",
          "\n  no TrimBox or ArtBox: page 2\n    mend: kalvet-host set trim=crop --pages=2 --in-place " +
              rules + "\n",
          "\n  bleed under 3 mm: page 2 (no TrimBox)\n    mend: kalvet-host set trim=crop bleed=trim+3mm "
          "--pages=2 --in-place " +
              rules + "\n"}},
        {"a missing BleedBox is named, and a TrimBox outside the BleedBox",
         rules,
         {"--pages=4,10,15", "--bleed=3mm", "--units=mm"},
         kCheckFailed,
         "fail",
         {{"trim-outside-bleed", {4}},
          {"bleed-too-small", {4, 10, 15}},
          {"bleed-beyond-media", {10}},
          {"trim-not-set", {10}}},
         {"\n  bleed under 3 mm: page 4 (TrimBox outside the BleedBox); page 10 (no BleedBox); page 15 (the "
          "least 1.76 mm)\n",
          "\n    mend: kalvet-host set bleed=trim+3mm --pages=15 --in-place " + rules + "\n"}},
        {"a catalogue whose /Pages is a page: its one page is checked",
         fixture("pages-is-a-page.pdf"),
         {},
         kOk,
         "pass",
         {},
         {": passes: 1 page, trim size 360 x 460 pt\n",
          "the catalogue's /Pages is a page, not a page tree; taken as the file's one page\n"}},
        {"a file without a page is not checked, and does not pass",
         fixture("no-pages.pdf"),
         {},
         kDocumentError,
         "error",
         {},
         {": not checked: the file has no page to check\n"}},
        {"two trim sizes on as many pages: the first met, and no claim of most pages",
         rules,
         {"--pages=1,14"},
         kOk,
         "warn",
         {{"trim-size-differs", {14}}},
         {": passes with warnings: 2 pages, trim size 560 x 760 pt on 1 of 2 pages (another size on as "
          "many)\n"}},
        {"a TrimBox only on the page tree is no TrimBox of the page's own",
         fixture("inherited-trimbox.pdf"),
         {},
         kCheckFailed,
         "fail",
         {{"inherited-box", {1, 2}}, {"no-trim-or-art", {1, 2}}},
         {"\n  no TrimBox or ArtBox: pages 1-2\n"}},
        {"in German, with the decimal comma",
         rules,
         {"--language=DEU", "--units=mm", "--pages=1-3,13"},
         kCheckFailed,
         "fail",
         {{"no-trim-or-art", {2}}, {"trim-and-art", {3}}, {"trim-size-differs", {13}}},
         {": fällt durch: 2 Regeln verletzt auf 2 von 4 Seiten, Endformat 197,56 x 268,11 mm auf 2 von 4 "
          "Seiten\n",
          "\n  keine TrimBox oder ArtBox: Seite 2\n",
          "\n  Warnung: abweichendes Endformat: Seite 13 (268,11 x 197,56 mm, gedreht)\n"}},
        {"in German, pages in the plural",
         fixture("inherited-trimbox.pdf"),
         {"--language=DEU"},
         kCheckFailed,
         "fail",
         {{"inherited-box", {1, 2}}, {"no-trim-or-art", {1, 2}}},
         {"\n  keine TrimBox oder ArtBox: Seiten 1-2\n"}},
    };
    // Every case is run even after an earlier one fails, except where an ASSERT below ends the
    // whole test.
    for (const auto& c : cases) {
        // Failures inside the loop are reported with the case's label.
        SCOPED_TRACE(c.label);
        // The options come after the file, so the command line is "check", the file, then the
        // options in table order.
        std::vector<std::string> arguments = {"check", c.file};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // The report is read as kalvetHost gives it by default.
        const auto text = kalvetHost(arguments);
        // The output goes with a failure so that a wrong status shows what the program said.
        EXPECT_EQ(text.exitCode, c.exitCode) << text.output;
        // rfind with a start of 0 can only match at the front, so this checks that the report
        // opens with the path and ": ", as in "…/box-rules.pdf: fails: …".
        EXPECT_EQ(text.output.rfind(c.file + ": ", 0), 0u) << text.output;
        // Each expected part only has to occur somewhere, so neither the order of the lines nor
        // any text between them is checked.
        for (const std::string& part : c.says)
            EXPECT_NE(text.output.find(part), std::string::npos) << part << "\nin\n" << text.output;

        // --json goes last, after the case's own options, and the arguments are otherwise those of
        // the report run.
        arguments.push_back("--json");
        // Only standard output is read here, because the parse below needs that text to be the
        // JSON array alone.
        const auto json = kalvet_test::kalvetHost(arguments, kalvet_test::Streams::standardOutput);
        EXPECT_EQ(json.exitCode, c.exitCode) << json.output;
        // parse throws on text that is not JSON, which fails the test.
        const nlohmann::json files = nlohmann::json::parse(json.output);
        // One file was given, so the array holds one entry; an ASSERT inside the loop ends the
        // whole test, and later cases are then not run.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].at("file"), c.file);
        // The verdict is one of "pass", "warn", "fail" or "error", as in the table; a warning
        // alone gives "warn" with exit status kOk.
        EXPECT_EQ(files[0].at("verdict"), c.verdict);
        // Exact equality of the maps: every rule and every page must match, with no extra rule.
        EXPECT_EQ(rulesOf(files[0]), c.broken);
        // Even the no-pages case has an empty list here, since it has no page that fails to read.
        EXPECT_TRUE(files[0].at("unreadable").empty());
    }
}

// What the JSON says of each finding: the boxes the rule involves as the file holds them, the size of a
// page that differs and whether it is turned, the bleed on each edge.
TEST(CheckCommand, TheJsonNamesTheBoxesSizesAndBleedsOfEachFinding) {
    // No options are given, so every page is checked at the default units and tolerance and with
    // no bleed asked for.
    const auto all = kalvet_test::kalvetHost({"check", "--json", fixture("box-rules.pdf")},
                                             kalvet_test::Streams::standardOutput);
    // box-rules.pdf breaks rules on several pages, so the whole file fails.
    ASSERT_EQ(all.exitCode, kCheckFailed) << all.output;
    const nlohmann::json file = nlohmann::json::parse(all.output).at(0);
    // Both counts are 17 because no --pages narrows the check.
    EXPECT_EQ(file.at("pages"), 17);
    EXPECT_EQ(file.at("checked"), 17);
    // These are the values when neither --units nor --tolerance is given.
    EXPECT_EQ(file.at("units"), "pt");
    EXPECT_EQ(file.at("tolerance"), 1);
    // Without --bleed there is no asked bleed, and the field is null rather than zero.
    EXPECT_TRUE(file.at("bleed").is_null());
    // nlohmann compares objects by key and value, so the key order in the literal does not matter.
    EXPECT_EQ(file.at("trim_size"), nlohmann::json::parse(R"({"width": 560, "height": 760})"));
    // Page 12 is the only page listed as rotated; the clean-page case earlier shows it passing at
    // the common size.
    EXPECT_EQ(file.at("rotated"), nlohmann::json::parse(R"([{"page": 12, "rotate": 90}])"));

    // Each finding is looked up by rule and page, and ASSERTed present before its fields are read.
    const nlohmann::json* outside = findingOf(file, "trim-outside-bleed", 4);
    ASSERT_NE(outside, nullptr);
    // Both boxes are given with "entry": "own" and the numbers as stored, matching the report's
    // "TrimBox [20 20 580 780], BleedBox [25 10 590 790]".
    EXPECT_EQ(outside->at("boxes"),
              nlohmann::json::parse(R"({"TrimBox": {"entry": "own", "numbers": [20, 20, 580, 780]},
        "BleedBox": {"entry": "own", "numbers": [25, 10, 590, 790]}})"));
    // The BleedBox of page 7 starts at -5, left of the MediaBox; the JSON keeps that -5 rather
    // than the clipped 0.
    const nlohmann::json* beyond = findingOf(file, "beyond-media", 7);
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(beyond->at("boxes").at("BleedBox").at("numbers"), nlohmann::json::parse("[-5, 10, 590, 790]"))
        << "the entry as the file holds it, not cut to the MediaBox";
    // A malformed box has no numbers to give, so the finding gives why it is malformed instead.
    const nlohmann::json* malformed = findingOf(file, "malformed-box", 8);
    ASSERT_NE(malformed, nullptr);
    EXPECT_EQ(malformed->at("boxes").at("TrimBox").at("malformed"), "3 elements, not 4");
    // "inherited" marks a TrimBox the page takes from the page tree, not one of its own.
    const nlohmann::json* inherited = findingOf(file, "inherited-box", 11);
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(inherited->at("boxes").at("TrimBox").at("entry"), "inherited");
    // Page 13 has the common 560 x 760 size with width and height swapped, so it is reported as
    // 760 x 560 and turned.
    const nlohmann::json* turned = findingOf(file, "trim-size-differs", 13);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->at("width"), 760);
    EXPECT_EQ(turned->at("height"), 560);
    EXPECT_EQ(turned->at("turned"), true);
    // Page 14 is 360 x 460, a size of its own rather than the common one swapped, so it is not
    // turned.
    const nlohmann::json* smaller = findingOf(file, "trim-size-differs", 14);
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(smaller->at("turned"), false);
    // Only these two rules are warnings; every other rule this run breaks must be an error, and
    // each must carry a title.
    for (const nlohmann::json& rule : file.at("rules")) {
        const bool warning = rule.at("rule") == "trim-not-set" || rule.at("rule") == "trim-size-differs";
        EXPECT_EQ(rule.at("severity"), warning ? "warning" : "error") << rule.at("rule");
        EXPECT_FALSE(rule.at("title").get<std::string>().empty());
        // One finding per listed page, so no page is named without its details and no finding
        // lacks a page.
        EXPECT_EQ(rule.at("findings").size(), rule.at("pages").size());
    }

    // A second run asks for 3 mm of bleed in millimetres, on pages 15 and 16 only.
    const auto bleed = kalvet_test::kalvetHost(
        {"check", "--json", "--bleed=3mm", "--units=mm", "--pages=15-16", fixture("box-rules.pdf")},
        kalvet_test::Streams::standardOutput);
    ASSERT_EQ(bleed.exitCode, kCheckFailed) << bleed.output;
    const nlohmann::json bled = nlohmann::json::parse(bleed.output).at(0);
    // A single --bleed length applies to every edge, so the top (index 3) is 3, given in the
    // --units asked.
    EXPECT_NEAR(bled.at("bleed").at(3).get<double>(), 3, 1e-9);
    // Page 16's finding carries the bleed found on each edge, in millimetres because of
    // --units=mm.
    const nlohmann::json* thin = findingOf(bled, "bleed-too-small", 16);
    ASSERT_NE(thin, nullptr);
    const std::vector<double> amounts = thin->at("bleed").get<std::vector<double>>();
    const std::vector<double> expected = {5, 10, 5, 10}; // points, left bottom right top
    ASSERT_EQ(amounts.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(amounts[i], expected[i] * 25.4 / 72, 1e-4) << i;
    // A page without a BleedBox has no bleed to measure: null.
    const auto none =
        kalvet_test::kalvetHost({"check", "--json", "--bleed=3mm", "--pages=10", fixture("box-rules.pdf")},
                                kalvet_test::Streams::standardOutput);
    // Only the finding matters here; this run's exit status is not checked.
    const nlohmann::json noBleed = nlohmann::json::parse(none.output).at(0);
    const nlohmann::json* missing = findingOf(noBleed, "bleed-too-small", 10);
    ASSERT_NE(missing, nullptr);
    // Null, not zero, marks a page with no BleedBox, so no measured bleed can be confused with a
    // bleed of 0.
    EXPECT_TRUE(missing->at("bleed").is_null());
}

// Files that cannot be read, or whose pages cannot all be read, end with the usual 2 (6 among several),
// which comes before a broken rule's 9; every file keeps its place in the JSON. Mistakes in the options
// are usage errors, found before any file is opened.
TEST(CheckCommand, ExitStatusForSeveralFilesUnreadableOnesAndMistakes) {
    // This file breaks rules as a whole; the cases that need a pass check page 1 alone.
    const std::string clean = fixture("box-rules.pdf");
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"check", clean, "--pages=1", "--json"}, kOk, "\"verdict\": \"pass\""},
        {{"check", fixture("own-trimbox.pdf"), fixture("inherited-trimbox.pdf")},
         kCheckFailed,
         "inherited-trimbox.pdf: fails"},
        {{"check", fixture("no-such-file.pdf")}, kDocumentError, ": not found"},
        {{"check", fixture("inherited-trimbox.pdf"), fixture("no-such-file.pdf")},
         kSomeFilesFailed,
         "inherited-trimbox.pdf: fails"},
        {{"check", fixture("tree-loop.pdf")},
         kDocumentError,
         "tree-loop.pdf: not checked whole: 1 of 3 pages cannot be read"},
        {{"check"}, kUsageError, "check wants at least one PDF file"},
        {{"check", clean, "--bleed=3xx"}, kUsageError, "3xx is no length"},
        {{"check", clean, "--bleed=1e3"}, kUsageError, "1e3 is no length"},
        {{"check", clean, "--bleed=3,mm"}, kUsageError, "is no length"},
        {{"check", clean, "--bleed=1,2mm"}, kUsageError, "give one length for every edge or four"},
        {{"check", clean, "--bleed=-3mm"}, kUsageError, "-3mm: a length here cannot be negative"},
        {{"check", clean, "--tolerance=1,2"}, kUsageError, "--tolerance wants one length, not 1,2"},
        {{"boxes", clean, "--strict"}, kUsageError, "boxes takes no option --strict (--strict is for check)"},
        {{"check", clean, "--box=trim"}, kUsageError, "check takes no option --box"},
    };
    // Each case's command line is traced, and only a part of its output is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.arguments));
        const auto result = kalvetHost(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        // The message is searched for anywhere in the output.
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }
    // The missing file comes first, the file with a page-tree loop second and the readable one
    // last, so the order of the array can be checked.
    const auto inJson = kalvet_test::kalvetHost(
        {"check", "--json", fixture("no-such-file.pdf"), fixture("tree-loop.pdf"), clean},
        kalvet_test::Streams::standardOutput);
    // Some files were checked, so the status is 6 rather than the 2 a single unreadable file
    // gives, and it wins over the broken rules in the last file.
    EXPECT_EQ(inJson.exitCode, kSomeFilesFailed);
    const nlohmann::json files = nlohmann::json::parse(inJson.output);
    // The file that cannot be opened keeps its place in the array, so entries stay lined up with
    // the command line.
    ASSERT_EQ(files.size(), 3u);
    // A file that cannot be opened has an "error" text; only the "not found" part of it is
    // checked.
    EXPECT_NE(files[0].at("error").get<std::string>().find("not found"), std::string::npos);
    EXPECT_EQ(files[1].at("verdict"), "error");
    // The loop leaves one of three pages unreadable, and it is page 3 that is listed.
    ASSERT_EQ(files[1].at("unreadable").size(), 1u);
    EXPECT_EQ(files[1].at("unreadable")[0].at("page"), 3);
    // The readable file is checked in full, with no --pages, so its broken rules still give
    // "fail".
    EXPECT_EQ(files[2].at("verdict"), "fail");
}

// A bleed per edge names the edges as the page is seen: page 5 of reader-trim.pdf is turned by 90
// degrees, so the bleed set as 1, 2, 3, 4 mm (left, bottom, right, top as seen) passes when asked for
// by the same edges, and not when asked for by the file's.
TEST(CheckCommand, ABleedPerEdgeIsByTheEdgesAsThePageIsSeen) {
    // The output is written into a temporary folder so that the fixture stays as it is.
    kalvet_test::TempFolder folder;
    const std::string bled = folder.join("bled.pdf");
    // The bleed is set only on page 5, by the edges as the page is seen: left 1, bottom 2, right
    // 3, top 4 mm outside the TrimBox.
    const auto set =
        kalvetHost({"set", "bleed=trim+1,2,3,4mm", fixture("reader-trim.pdf"), "--pages=5", "-o", bled});
    ASSERT_EQ(set.exitCode, kOk) << set.output;
    // Asked for by the same seen edges, the bleed passes; the 0.1 mm tolerance absorbs rounding in
    // the stored numbers.
    const auto seen = kalvetHost({"check", bled, "--pages=5", "--bleed=1,2,3,4mm", "--tolerance=0.1mm"});
    EXPECT_EQ(seen.exitCode, kOk) << seen.output;
    // 4,1,2,3 shifts the asked values by one edge, so at least one edge falls short by more than
    // the tolerance and the check fails.
    const auto file = kalvet_test::kalvetHost(
        {"check", bled, "--pages=5", "--bleed=4,1,2,3mm", "--tolerance=0.1mm", "--units=mm", "--json"},
        kalvet_test::Streams::standardOutput);
    EXPECT_EQ(file.exitCode, kCheckFailed) << file.output;
    // The bleed found is told by the same edges.
    const nlohmann::json finding = nlohmann::json::parse(file.output)[0].at("rules")[0].at("findings")[0];
    const std::vector<double> bleed = finding.at("bleed").get<std::vector<double>>();
    ASSERT_EQ(bleed.size(), 4u);
    // The bleed found is given by the same seen edges: left 1, bottom 2, right 3 and top 4 mm, so
    // edge i holds i + 1.
    for (size_t edge = 0; edge < 4; ++edge)
        EXPECT_NEAR(bleed[edge], static_cast<double>(edge + 1), 0.001) << file.output;
}

// --bleed and --tolerance without a unit are in --units, as every length is: a page with 2 mm of bleed
// fails --bleed=3 --units=mm, passes --bleed=3 (points), and passes with a tolerance of 1.5 mm.
TEST(CheckCommand, LengthsWithoutAUnitAreInTheUnitsAsked) {
    // Page 1 of own-trimbox.pdf gets 2 mm of bleed on every edge, written to a copy.
    kalvet_test::TempFolder folder;
    const std::string bled = folder.join("bled.pdf");
    ASSERT_EQ(
        kalvetHost({"set", "bleed=trim+2mm", fixture("own-trimbox.pdf"), "--pages=1", "-o", bled}).exitCode,
        kOk);
    struct Case {
        std::vector<std::string> options;
        int exitCode;
    };
    // The page has 2 mm. Asking 3 mm falls 1 mm short and fails; 3 pt is about 1.06 mm and passes;
    // asking 2 mm passes; tolerances of 1.5 mm and 0.5 mm pass and fail a 1 mm shortfall. In
    // German, 2,5 is one length of 2.5 mm rather than two edges, and its 0.5 mm shortfall fails a
    // 0.4 mm tolerance but passes 0.5 mm, so a shortfall equal to the tolerance passes.
    const Case cases[] = {
        {{"--bleed=3", "--units=mm"}, kCheckFailed},
        {{"--bleed=3"}, kOk},
        {{"--bleed=2", "--units=mm"}, kOk},
        {{"--bleed=3", "--units=mm", "--tolerance=1.5"}, kOk},
        {{"--bleed=3", "--units=mm", "--tolerance=0.5"}, kCheckFailed},
        {{"--language=DEU", "--bleed=2,5", "--units=mm", "--tolerance=0,4"}, kCheckFailed},
        {{"--language=DEU", "--bleed=2,5", "--units=mm", "--tolerance=0,5"}, kOk},
    };
    // The check always runs on page 1 of the copy, with each case's options appended.
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"check", bled, "--pages=1"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(kalvet_test::commandLine(arguments));
        const auto result = kalvetHost(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    }
}

// The rules each page of `file` breaks, by name, as check --json tells them with `options`.
std::map<int, std::set<std::string>> rulesByPage(const nlohmann::json& file) {
    // The reverse of the JSON's rule-to-pages lists: a page that breaks no rule has no key at all,
    // and each rule is named once per page.
    std::map<int, std::set<std::string>> pages;
    for (const nlohmann::json& rule : file.at("rules"))
        for (int page : rule.at("pages").get<std::vector<int>>())
            pages[page].insert(rule.at("rule").get<std::string>());
    return pages;
}

// Every mend check offers is a command `set` carries out, after which the page no longer breaks the
// rule and breaks no nesting it did not break before; the report prints it as the command to run.
TEST(CheckCommand, EachMendOfferedIsASetCommandThatMendsItsRule) {
    // The mends are gathered once from the whole file, with a 3 mm bleed asked, so the bleed rules
    // offer mends too.
    const std::string rules = fixture("box-rules.pdf");
    const std::vector<std::string> options = {"--bleed=3mm", "--units=mm"};
    std::vector<std::string> arguments = {"check", "--json", rules};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const auto all = kalvet_test::kalvetHost(arguments, kalvet_test::Streams::standardOutput);
    ASSERT_EQ(all.exitCode, kCheckFailed) << all.output;
    const nlohmann::json file = nlohmann::json::parse(all.output).at(0);
    // The rules each page broke before any mend, used to tell rules a mend leaves behind from
    // rules it adds.
    const std::map<int, std::set<std::string>> before = rulesByPage(file);
    // These four rules concern one box lying outside another; a mend may leave such a rule but may
    // not add one the page did not already break.
    const std::set<std::string> nesting = {"trim-outside-bleed", "art-outside-bleed", "outside-crop",
                                           "beyond-media"};

    // What the mends of some findings are, and that those without one say null.
    const struct {
        const char* rule;
        int page;
        const char* mend; // null: none
    } known[] = {
        {"no-trim-or-art", 2, "trim=crop"},
        {"bleed-too-small", 2, "trim=crop bleed=trim+3mm"},
        {"trim-and-art", 3, "art=none"},
        {"trim-outside-bleed", 4, "bleed=trim+3,3.5278,3.5278,3.5278mm"},
        {"outside-crop", 6, "crop=bleed"},
        {"beyond-media", 7, "bleed=0,10,590,790pt"},
        {"malformed-box", 8, "trim=none"},
        {"inherited-box", 11, "trim=20,20,580,780pt"},
        {"no-media-box", 17, "media=0,0,612,792pt"},
        {"bleed-too-small", 15, "bleed=trim+3mm"},
        {"bleed-too-small", 16, nullptr}, // the paper has no room for it
        {"bleed-beyond-media", 16, nullptr},
        {"trim-size-differs", 14, nullptr},
        {"trim-not-set", 10, nullptr},
    };
    // Each row is checked first, before any mend is run.
    for (const auto& k : known) {
        SCOPED_TRACE(std::string(k.rule) + " on page " + std::to_string(k.page));
        const nlohmann::json* finding = findingOf(file, k.rule, k.page);
        ASSERT_NE(finding, nullptr);
        // A finding with no mend carries an explicit null, not an absent key; at() throws on a
        // missing key.
        if (k.mend == nullptr) {
            EXPECT_TRUE(finding->at("mend").is_null());
        } else {
            EXPECT_EQ(finding->at("mend"), k.mend);
        }
    }

    // Counts the mends actually carried out, so the test cannot pass by skipping all of them.
    int tried = 0;
    for (const nlohmann::json& rule : file.at("rules"))
        for (const nlohmann::json& finding : rule.at("findings")) {
            // Findings without a mend are left out of the loop.
            if (finding.at("mend").is_null())
                continue;
            const std::string name = rule.at("rule").get<std::string>();
            const int page = finding.at("page").get<int>();
            const std::string mend = finding.at("mend").get<std::string>();
            SCOPED_TRACE(name + " on page " + std::to_string(page) + ": " + mend);
            const kalvet_test::TempFolder folder;
            const std::string mended = folder.join("mended.pdf");
            std::vector<std::string> set = {"set"};
            // A mend can hold several settings separated by spaces, such as "trim=crop
            // bleed=trim+3mm", and each becomes its own argument to set.
            std::istringstream settings(mend);
            for (std::string setting; settings >> setting;)
                set.push_back(setting);
            // The mend applies only to the finding's page, and is written to a fresh file so each
            // mend starts from the fixture.
            set.insert(set.end(), {"--pages=" + std::to_string(page), rules, "-o", mended});
            const auto done = kalvetHost(set);
            // An ASSERT here ends the whole test, and the remaining mends are not tried.
            ASSERT_EQ(done.exitCode, kOk) << done.output;

            // Rechecked on that page alone and with the same options as the first run, so bleed
            // rules are judged by the same 3 mm.
            std::vector<std::string> again = {"check", "--json", "--pages=" + std::to_string(page), mended};
            again.insert(again.end(), options.begin(), options.end());
            const auto after = kalvet_test::kalvetHost(again, kalvet_test::Streams::standardOutput);
            const std::map<int, std::set<std::string>> now =
                rulesByPage(nlohmann::json::parse(after.output).at(0));
            // count() comes first because at() would throw for a page that now breaks no rule.
            const std::set<std::string> left = now.count(page) ? now.at(page) : std::set<std::string>();
            // The rule the mend was for must be gone from that page.
            EXPECT_EQ(left.count(name), 0u) << after.output;
            for (const std::string& broken : left) {
                if (nesting.count(broken)) {
                    // before.at(page) is safe, since this page had a finding in the first run.
                    EXPECT_EQ(before.at(page).count(broken), 1u) << broken << " is new";
                }
            }
            ++tried;
        }
    // The known table lists ten non-null mends, so at least twelve means mends beyond the table
    // were also carried out.
    EXPECT_GE(tried, 12);

    // The report prints each mend as the command to run, with the pages it is for.
    arguments.erase(arguments.begin() + 1);
    // Only standard output is read.
    const auto text = kalvet_test::kalvetHost(arguments, kalvet_test::Streams::standardOutput);
    // The report writes the mend as a full command, with the page, --in-place and the checked
    // file's path.
    EXPECT_NE(text.output.find("\n  both a TrimBox and an ArtBox: page 3\n    mend: kalvet-host set art=none "
                               "--pages=3 --in-place " +
                               rules + "\n"),
              std::string::npos)
        << text.output;
    // Exactly 13 lines in the report start with the mend label.
    EXPECT_EQ(kalvet_test::linesWith(text.output, "    mend: "), 13) << text.output;
}

// Several files end with a total line, and the exit status tells files that could not be read (or had
// no page to check: 2, or 6 among several files of which some were checked) from files that break a
// rule (9, only when every file was checked).
TEST(CheckCommand, SeveralFilesEndWithATotalAndTheExitTellsUnreadableFromFailing) {
    // The names say what each file does when checked: passes, fails, is missing, has an unreadable
    // page, or has no page.
    const std::string pass = fixture("own-trimbox.pdf");
    const std::string fail = fixture("inherited-trimbox.pdf");
    const std::string missing = fixture("no-such-file.pdf");
    const std::string loop = fixture("tree-loop.pdf");
    const std::string empty = fixture("no-pages.pdf");
    const struct {
        std::vector<std::string> files;
        std::vector<std::string> options;
        int exitCode;
        // Each case gives the last line expected, or null when no total should be printed.
        const char* total; // the last line; null: none
    } cases[] = {
        {{pass, pass}, {}, kOk, "total: 2 files, 2 pass, 0 fail\n"},
        {{pass, fail}, {}, kCheckFailed, "total: 2 files, 1 pass, 1 fail\n"},
        {{pass, missing}, {}, kSomeFilesFailed, "total: 2 files, 1 pass, 0 fail, 1 could not be read\n"},
        {{fail, missing}, {}, kSomeFilesFailed, "total: 2 files, 0 pass, 1 fail, 1 could not be read\n"},
        {{fail, loop, missing, empty, pass},
         {},
         kSomeFilesFailed,
         "total: 5 files, 1 pass, 1 fail, 2 could not be read, 1 without a page\n"},
        {{missing, empty},
         {},
         kDocumentError,
         "total: 2 files, 0 pass, 0 fail, 1 could not be read, 1 without a page\n"},
        {{pass, fail}, {"--language=DEU"}, kCheckFailed, "gesamt: 2 Dateien, 1 bestanden, 1 durchgefallen\n"},
        {{fail}, {}, kCheckFailed, nullptr},
        {{empty}, {}, kDocumentError, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"check"};
        arguments.insert(arguments.end(), c.files.begin(), c.files.end());
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(kalvet_test::commandLine(arguments));
        // Only standard output is read, which is where the total line must be.
        const auto result = kalvet_test::kalvetHost(arguments, kalvet_test::Streams::standardOutput);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        // Searching from size() - 2 skips the final newline and finds the one before it; for
        // "…\ntotal: …\n" the cut keeps "total: …\n" with its newline, as the expected text has.
        const size_t last = result.output.rfind('\n', result.output.size() - 2);
        // With no earlier newline the whole output is taken as the last line.
        const std::string lastLine = result.output.substr(last == std::string::npos ? 0 : last + 1);
        // Single files print no total, so for them no line with " pass, " may appear anywhere.
        if (c.total != nullptr) {
            EXPECT_EQ(lastLine, c.total) << result.output;
        } else {
            EXPECT_EQ(kalvet_test::linesWith(result.output, " pass, "), 0) << result.output;
        }
        // The JSON keeps its array of files, with no total.
        arguments.push_back("--json");
        const auto json = kalvet_test::kalvetHost(arguments, kalvet_test::Streams::standardOutput);
        // The exit status is the same with and without --json.
        EXPECT_EQ(json.exitCode, c.exitCode);
        // One entry per file given, unreadable files and files without a page included, and no
        // extra entry for a total.
        EXPECT_EQ(nlohmann::json::parse(json.output).size(), c.files.size());
    }
}

// A catalogue whose /Pages is a page, with no page-tree node, is one page, as poppler shows it: `set`
// saves it with a page tree that qpdf, which finds no page in the original, reads back with that page.
TEST(CheckCommand, ACatalogueWhosePagesIsAPageIsSavedWithAPageTree) {
    // The fixture's catalogue /Pages is itself a page, with no page-tree node above it.
    const std::string lone = fixture("pages-is-a-page.pdf");
    // This confirms the fixture: qpdf reads no page from the original.
    ASSERT_TRUE(kalvet_test::qpdfPageKeys(lone).empty()) << "qpdf finds no page in the original";
    const kalvet_test::TempFolder folder;
    const std::string out = folder.join("set.pdf");
    // set writes a new file, so the fixture is left as it is.
    const auto set = kalvetHost({"set", "trim=10,10,390,490pt", lone, "-o", out});
    ASSERT_EQ(set.exitCode, kOk) << set.output;
    // The saved file must be one qpdf accepts and reads one page from, unlike the original.
    EXPECT_TRUE(kalvet_test::qpdfAccepts(out));
    const std::vector<std::string> pages = kalvet_test::qpdfPageKeys(out);
    ASSERT_EQ(pages.size(), 1u);
    const nlohmann::json objects = kalvet_test::qpdfObjects(out);
    // The boxes are read from the stored page object: the TrimBox that was set, and the page's own
    // 400 x 500 MediaBox kept.
    EXPECT_EQ(kalvet_test::storedBox(objects, pages[0], "TrimBox"), (std::vector<double>{10, 10, 390, 490}));
    EXPECT_EQ(kalvet_test::storedBox(objects, pages[0], "MediaBox"), (std::vector<double>{0, 0, 400, 500}));
    const auto check = kalvetHost({"check", out});
    EXPECT_EQ(check.exitCode, kOk) << check.output;
    // 390 - 10 by 490 - 10 gives the trim size of 380 x 480 pt.
    EXPECT_NE(check.output.find(": passes: 1 page, trim size 380 x 480 pt\n"), std::string::npos)
        << check.output;
}

#ifndef _WIN32
// The mend line is a command a shell runs as it is printed, whatever the file is named.
TEST(CheckCommand, AMendLineRunsInAShellAsPrinted) {
    const kalvet_test::TempFolder folder;
    // The name holds an apostrophe, a space and an "=", any of which would break a command line
    // that did not quote it.
    const std::string file = folder.join("it's a=b.pdf");
    // A copy of a fixture whose TrimBox is only on the page tree, so check offers a mend for it.
    kalvet_test::writeBytes(file, kalvet_test::readBytes(fixture("inherited-trimbox.pdf")));
    const auto check = kalvet_test::kalvetHost({"check", file}, kalvet_test::Streams::standardOutput);
    const std::string label = "    mend: kalvet-host ";
    // The first mend line is taken from the report on standard output.
    const size_t at = check.output.find(label);
    ASSERT_NE(at, std::string::npos) << check.output;
    // The part after the label, up to the end of that line, is the command without the program
    // name.
    const std::string line =
        check.output.substr(at + label.size(), check.output.find('\n', at) - at - label.size());
    // The path is single-quoted for a POSIX shell, and the apostrophe inside becomes '\'' (close
    // the quote, an escaped quote, reopen).
    EXPECT_EQ(line, "set trim=25,30,475,670pt --in-place '" + folder.path() + "/it'\\''s a=b.pdf'");
    const auto mended =
        kalvet_test::run({"/bin/sh", "-c", kalvet_test::kalvetHostShellCommand({}) + " " + line});
    // The shell run must succeed, showing the quoting held and set found the file.
    ASSERT_EQ(mended.exitCode, kOk) << mended.output;
    const auto again = kalvetHost({"check", file});
    // After the mend, the report no longer names a box that is only on the page tree.
    EXPECT_EQ(kalvet_test::linesWith(again.output, "TrimBox, BleedBox or ArtBox only on the page tree"), 0)
        << again.output;
}
#endif

} // namespace
