// kalvet-host check on box-rules.pdf, a fixture with a page for each rule (and clean, rotated and
// inherited ones): each rule names exactly its pages, in the report for people and in the JSON, and the
// exit status tells a pass from a broken rule and from a file that cannot be read.
#include "CommandLine.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

using kalvet_test::fixture;
using kalvet_test::kalvetHost;

namespace {

constexpr int kOk = 0;
constexpr int kUsageError = 1;
constexpr int kDocumentError = 2;
constexpr int kSomeFilesFailed = 6;
constexpr int kCheckFailed = 9;

using RulePages = std::map<std::string, std::vector<int>>;

// The rules the JSON entry of one file names, each with its pages.
RulePages rulesOf(const nlohmann::json& file) {
    RulePages rules;
    for (const nlohmann::json& rule : file.at("rules"))
        rules[rule.at("rule").get<std::string>()] = rule.at("pages").get<std::vector<int>>();
    return rules;
}

const nlohmann::json* findingOf(const nlohmann::json& file, const std::string& rule, int page) {
    for (const nlohmann::json& entry : file.at("rules"))
        if (entry.at("rule") == rule)
            for (const nlohmann::json& finding : entry.at("findings"))
                if (finding.at("page") == page)
                    return &finding;
    return nullptr;
}

TEST(CheckCommand, EachRuleNamesItsPagesInTheReportAndTheJson) {
    const std::string rules = fixture("box-rules.pdf");
    const struct {
        const char* label;
        std::string file;
        std::vector<std::string> options;
        int exitCode;
        const char* verdict;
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
         {": fails: 11 rules broken on 12 of 17 pages, trim size 560 x 760 pt on most pages\n",
          "\n  box entry that is not four numbers: page 8\n", "\n  no TrimBox or ArtBox: page 2\n",
          "\n  TrimBox outside the BleedBox: page 4\n",
          "\n  trim size differs: page 9 (0 x 760 pt); page 13 (760 x 560 pt, turned); page 14 (360 x 460 "
          "pt)\n",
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
          "\n  no room for the bleed within the MediaBox: page 16\n"}},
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
        {"two trim sizes on as many pages: the first met, and no claim of most pages",
         fixture("like-pages.pdf"),
         {"--pages=3-6"},
         kCheckFailed,
         "fail",
         {{"no-trim-or-art", {5, 6}}, {"trim-size-differs", {5, 6}}},
         {": fails: 2 rules broken on 2 of 4 pages, trim size 540 x 720 pt on 2 of 4 pages (another size on "
          "as "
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
         {": fällt durch: 3 Regeln verletzt auf 3 von 4 Seiten, Endformat 197,56 x 268,11 mm auf den "
          "meisten Seiten\n",
          "\n  keine TrimBox oder ArtBox: Seite 2\n",
          "\n  abweichendes Endformat: Seite 13 (268,11 x 197,56 mm, gedreht)\n"}},
        {"in German, pages in the plural",
         fixture("inherited-trimbox.pdf"),
         {"--language=DEU"},
         kCheckFailed,
         "fail",
         {{"inherited-box", {1, 2}}, {"no-trim-or-art", {1, 2}}},
         {"\n  keine TrimBox oder ArtBox: Seiten 1-2\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> arguments = {"check", c.file};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto text = kalvetHost(arguments);
        EXPECT_EQ(text.exitCode, c.exitCode) << text.output;
        EXPECT_EQ(text.output.rfind(c.file + ": ", 0), 0u) << text.output;
        for (const std::string& part : c.says)
            EXPECT_NE(text.output.find(part), std::string::npos) << part << "\nin\n" << text.output;

        arguments.push_back("--json");
        arguments.insert(arguments.begin(), KALVET_HOST_CLI);
        const auto json = kalvet_test::run(arguments, kalvet_test::Streams::standardOutput);
        EXPECT_EQ(json.exitCode, c.exitCode) << json.output;
        const nlohmann::json files = nlohmann::json::parse(json.output);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].at("file"), c.file);
        EXPECT_EQ(files[0].at("verdict"), c.verdict);
        EXPECT_EQ(rulesOf(files[0]), c.broken);
        EXPECT_TRUE(files[0].at("unreadable").empty());
    }
}

// What the JSON says of each finding: the boxes the rule involves as the file holds them, the size of a
// page that differs and whether it is turned, the bleed on each edge.
TEST(CheckCommand, TheJsonNamesTheBoxesSizesAndBleedsOfEachFinding) {
    const auto all = kalvet_test::run({KALVET_HOST_CLI, "check", "--json", fixture("box-rules.pdf")},
                                      kalvet_test::Streams::standardOutput);
    ASSERT_EQ(all.exitCode, kCheckFailed) << all.output;
    const nlohmann::json file = nlohmann::json::parse(all.output).at(0);
    EXPECT_EQ(file.at("pages"), 17);
    EXPECT_EQ(file.at("checked"), 17);
    EXPECT_EQ(file.at("units"), "pt");
    EXPECT_EQ(file.at("tolerance"), 1);
    EXPECT_TRUE(file.at("bleed").is_null());
    EXPECT_EQ(file.at("trim_size"), nlohmann::json::parse(R"({"width": 560, "height": 760})"));
    EXPECT_EQ(file.at("rotated"), nlohmann::json::parse(R"([{"page": 12, "rotate": 90}])"));

    const nlohmann::json* outside = findingOf(file, "trim-outside-bleed", 4);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->at("boxes"),
              nlohmann::json::parse(R"({"TrimBox": {"entry": "own", "numbers": [20, 20, 580, 780]},
        "BleedBox": {"entry": "own", "numbers": [25, 10, 590, 790]}})"));
    const nlohmann::json* beyond = findingOf(file, "beyond-media", 7);
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(beyond->at("boxes").at("BleedBox").at("numbers"), nlohmann::json::parse("[-5, 10, 590, 790]"))
        << "the entry as the file holds it, not cut to the MediaBox";
    const nlohmann::json* malformed = findingOf(file, "malformed-box", 8);
    ASSERT_NE(malformed, nullptr);
    EXPECT_EQ(malformed->at("boxes").at("TrimBox").at("malformed"), "3 elements, not 4");
    const nlohmann::json* inherited = findingOf(file, "inherited-box", 11);
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(inherited->at("boxes").at("TrimBox").at("entry"), "inherited");
    const nlohmann::json* turned = findingOf(file, "trim-size-differs", 13);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->at("width"), 760);
    EXPECT_EQ(turned->at("height"), 560);
    EXPECT_EQ(turned->at("turned"), true);
    const nlohmann::json* smaller = findingOf(file, "trim-size-differs", 14);
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(smaller->at("turned"), false);
    for (const nlohmann::json& rule : file.at("rules")) {
        EXPECT_EQ(rule.at("severity"), rule.at("rule") == "trim-not-set" ? "warning" : "error")
            << rule.at("rule");
        EXPECT_FALSE(rule.at("title").get<std::string>().empty());
        EXPECT_EQ(rule.at("findings").size(), rule.at("pages").size());
    }

    const auto bleed = kalvet_test::run({KALVET_HOST_CLI, "check", "--json", "--bleed=3mm", "--units=mm",
                                         "--pages=15-16", fixture("box-rules.pdf")},
                                        kalvet_test::Streams::standardOutput);
    ASSERT_EQ(bleed.exitCode, kCheckFailed) << bleed.output;
    const nlohmann::json bled = nlohmann::json::parse(bleed.output).at(0);
    EXPECT_NEAR(bled.at("bleed").at(3).get<double>(), 3, 1e-9);
    const nlohmann::json* thin = findingOf(bled, "bleed-too-small", 16);
    ASSERT_NE(thin, nullptr);
    const std::vector<double> amounts = thin->at("bleed").get<std::vector<double>>();
    const std::vector<double> expected = {5, 10, 5, 10}; // points, left bottom right top
    ASSERT_EQ(amounts.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(amounts[i], expected[i] * 25.4 / 72, 1e-4) << i;
    // A page without a BleedBox has no bleed to measure: null.
    const auto none = kalvet_test::run(
        {KALVET_HOST_CLI, "check", "--json", "--bleed=3mm", "--pages=10", fixture("box-rules.pdf")},
        kalvet_test::Streams::standardOutput);
    const nlohmann::json noBleed = nlohmann::json::parse(none.output).at(0);
    const nlohmann::json* missing = findingOf(noBleed, "bleed-too-small", 10);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->at("bleed").is_null());
}

// Files that cannot be read, or whose pages cannot all be read, end with the usual 2 (6 among several),
// which comes before a broken rule's 9; every file keeps its place in the JSON. Mistakes in the options
// are usage errors, found before any file is opened.
TEST(CheckCommand, ExitStatusForSeveralFilesUnreadableOnesAndMistakes) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.arguments));
        const auto result = kalvetHost(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }
    const auto inJson = kalvet_test::run(
        {KALVET_HOST_CLI, "check", "--json", fixture("no-such-file.pdf"), fixture("tree-loop.pdf"), clean},
        kalvet_test::Streams::standardOutput);
    EXPECT_EQ(inJson.exitCode, kSomeFilesFailed);
    const nlohmann::json files = nlohmann::json::parse(inJson.output);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_NE(files[0].at("error").get<std::string>().find("not found"), std::string::npos);
    EXPECT_EQ(files[1].at("verdict"), "error");
    ASSERT_EQ(files[1].at("unreadable").size(), 1u);
    EXPECT_EQ(files[1].at("unreadable")[0].at("page"), 3);
    EXPECT_EQ(files[2].at("verdict"), "fail");
}

} // namespace
