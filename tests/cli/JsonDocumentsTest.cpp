// The layout kalvet-host prints its JSON in, which scripts that read it line by line rely on: the report
// list an entry a line, the long lists of boxes and check on lines of their own, members on one line
// with ", " and ": ", numbers as the tables write them, and serve's answer on one line.
#include "host/cli/JsonDocuments.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using cli::Json;

// A boxes report of two pages, one of them unreadable: the pages a line each, indented by 2, and each
// page's boxes a line each, indented by 4; the closing brackets stay on the last line.
Json boxesReport() {
    Json boxes = {{"MediaBox", {{"entry", "own"}, {"numbers", cli::boxNumbers(0, 0, 612, 792)}}},
                  {"CropBox", {{"entry", "missing"}, {"default", true}}}};
    return {{"file", "a.pdf"},
            {"pages", {{{"page", 1}, {"rotate", 90}, {"boxes", boxes}}, {{"page", 2}, {"error", "bad"}}}}};
}

// A check report with two rules: the rules a line each, indented by 2, with the closing bracket on a
// line of its own; a rule's findings a line each, indented by 4; its pages on its line.
Json checkReport() {
    Json finding = {{"page", 3}, {"boxes", {{"TrimBox", {{"entry", "own"}}}}}, {"mend", nullptr}};
    Json rules = {{{"rule", "a"}, {"pages", {3, 4}}, {"findings", {finding, finding}}},
                  {{"rule", "b"}, {"pages", Json::array()}, {"findings", Json::array()}}};
    return {{"file", "b.pdf"}, {"pages", 9}, {"rules", rules}, {"unreadable", Json::array()}};
}

TEST(JsonDocuments, ReportsBreakTheirLongListsIntoLinesAndKeepTheRestOnOne) {
    const struct {
        const char* label;
        Json report;
        std::string text;
    } cases[] = {
        {"boxes", boxesReport(),
         "{\"file\": \"a.pdf\", \"pages\": [\n"
         "  {\"page\": 1, \"rotate\": 90, \"boxes\": {\n"
         "    \"MediaBox\": {\"entry\": \"own\", \"numbers\": [0, 0, 612, 792]},\n"
         "    \"CropBox\": {\"entry\": \"missing\", \"default\": true}}},\n"
         "  {\"page\": 2, \"error\": \"bad\"}]}"},
        {"boxes without pages",
         {{"file", "c.pdf"}, {"pages", Json::array()}},
         "{\"file\": \"c.pdf\", \"pages\": []}"},
        {"check", checkReport(),
         "{\"file\": \"b.pdf\", \"pages\": 9, \"rules\": [\n"
         "  {\"rule\": \"a\", \"pages\": [3, 4], \"findings\": [\n"
         "    {\"page\": 3, \"boxes\": {\"TrimBox\": {\"entry\": \"own\"}}, \"mend\": null},\n"
         "    {\"page\": 3, \"boxes\": {\"TrimBox\": {\"entry\": \"own\"}}, \"mend\": null}]},\n"
         "  {\"rule\": \"b\", \"pages\": [], \"findings\": []}\n"
         "], \"unreadable\": []}"},
        {"check without rules", {{"rules", Json::array()}, {"exit", 0}}, "{\"rules\": [], \"exit\": 0}"},
        {"crop, set and undo: one line",
         {{"file", "d.pdf"},
          {"changes", {{{"pages", {1, 2}}, {"before", nullptr}, {"after", cli::boxNumbers(1, 2, 3, 4)}}}},
          {"warnings", {"w1", "w2"}},
          {"saved", cli::textOrNull("")},
          {"exit", 7}},
         "{\"file\": \"d.pdf\", \"changes\": [{\"pages\": [1, 2], \"before\": null, \"after\": [1, 2, 3, "
         "4]}], "
         "\"warnings\": [\"w1\", \"w2\"], \"saved\": null, \"exit\": 7}"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(cli::jsonText(each.report), each.text) << each.label;
}

// Whole numbers as they are, however large; others with six significant digits as the tables write them,
// without a trailing ".0"; strings escaped by the library, bytes that are not UTF-8 as U+FFFD.
TEST(JsonDocuments, NumbersAsTheTablesWriteThemAndStringsEscaped) {
    const struct {
        Json value;
        const char* text;
    } cases[] = {
        {612, "612"},
        {-3, "-3"},
        {9007199254740993LL, "9007199254740993"},
        {612.0, "612"},
        {8.503937007874, "8.50394"},
        {-0.5, "-0.5"},
        {1e20, "1e+20"},
        {1.0 / 3, "0.333333"},
        {"a \"quoted\" \\ name", R"("a \"quoted\" \\ name")"},
        {"line\nbreak\ttab\x01", R"("line\nbreak\ttab\u0001")"},
        {"\xc3\xa4.pdf", "\"\xc3\xa4.pdf\""},
        {"bad \xff byte", "\"bad \xef\xbf\xbd byte\""},
        {true, "true"},
        {nullptr, "null"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(cli::jsonText({{"v", each.value}}), std::string("{\"v\": ") + each.text + "}") << each.text;
}

// The list: "[", then an entry a line, then "]" on a line of its own; an empty list opened at the start is
// "[\n]\n"; nothing at all without --json.
TEST(JsonDocuments, TheReportListHasAnEntryALine) {
    std::ostringstream two, none, off;
    cli::JsonReportList list(two, true);
    list.add({{"file", "a"}});
    list.add({{"file", "b"}});
    list.close();
    EXPECT_EQ(two.str(), "[\n{\"file\": \"a\"},\n{\"file\": \"b\"}\n]\n");
    cli::JsonReportList empty(none, true);
    empty.open();
    empty.close();
    EXPECT_EQ(none.str(), "[\n]\n");
    cli::JsonReportList quiet(off, false);
    quiet.open();
    quiet.add({{"file", "a"}});
    quiet.close();
    EXPECT_EQ(off.str(), "");
}

// serve's answer is one line: the report in it is the list with its line breaks taken out (the
// indentation stays), the errors joined by line breaks within their string, null without any.
TEST(JsonDocuments, ServesAnswerIsOneLineWithTheReportInIt) {
    cli::ServeAnswer answer;
    answer.status = 2;
    answer.report = Json::array({boxesReport()});
    answer.warnings = {"a.pdf: w"};
    answer.errors = {"first", "second"};
    EXPECT_EQ(cli::serveAnswerLine(answer),
              "{\"status\": 2, \"report\": [{\"file\": \"a.pdf\", \"pages\": ["
              "  {\"page\": 1, \"rotate\": 90, \"boxes\": {"
              "    \"MediaBox\": {\"entry\": \"own\", \"numbers\": [0, 0, 612, 792]},"
              "    \"CropBox\": {\"entry\": \"missing\", \"default\": true}}},"
              "  {\"page\": 2, \"error\": \"bad\"}]}], \"output\": \"\", \"warnings\": [\"a.pdf: w\"], "
              "\"error\": \"first\\nsecond\"}\n");
    cli::ServeAnswer plain;
    plain.output = "text\n";
    EXPECT_EQ(
        cli::serveAnswerLine(plain),
        "{\"status\": 0, \"report\": null, \"output\": \"text\\n\", \"warnings\": [], \"error\": null}\n");
}

// What a job wrote is its report when it is one JSON value, white space around it at most.
TEST(JsonDocuments, AJobsOutputIsItsReportWhenItIsOneJsonValue) {
    const struct {
        const char* text;
        bool isJson;
    } cases[] = {
        {"[\n{\"file\": \"a\"}\n]\n", true}, {" 3 ", true}, {"", false}, {"[1] [2]", false}, {"[1", false},
        {"usage: kalvet-host", false},
    };
    for (const auto& each : cases) {
        Json value = "unchanged";
        EXPECT_EQ(cli::readJson(each.text, value), each.isJson) << each.text;
        if (!each.isJson) {
            EXPECT_EQ(value, "unchanged") << each.text;
        }
    }
}

} // namespace
