// The JSON that kalvet-host writes and reads, in one place: the documents are nlohmann/json values,
// built by the commands with the pieces below, and printed here in the layout scripts know (the schemas
// are in the manual page, under JSON):
//   - --json's report list: one array of one object per file, "[\n" FILE ",\n" FILE "\n]\n";
//   - within a file's object, members on one line, ", " between them and ": " after a key, except where
//     a long list breaks its lines: boxes' "pages" (a page a line, indented by 2) and each page's
//     "boxes" (a box a line, indented by 4), check's "rules" (a rule a line, indented by 2, the closing
//     bracket on a line of its own) and each rule's "findings" (a finding a line, indented by 4);
//   - numbers: whole numbers as they are, others (box numbers, sizes, lengths) with six significant
//     digits as numberText writes them ("612", "8.50394");
//   - strings escaped by the library; bytes that are not UTF-8 are written as U+FFFD;
//   - serve's answer: one line, the job's report in it as the report list with its line breaks taken
//     out.
#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// A JSON value whose objects keep their members in the order they were set.
using Json = nlohmann::ordered_json;

// Four numbers as a JSON array: a box, [x0, y0, x1, y1], or a bleed on each edge.
Json boxNumbers(double x0, double y0, double x1, double y1);
// Pages counted from 0, as a JSON array of pages counted from 1.
Json pagesFromOne(const std::vector<int>& pages);
// `text` as a JSON string, or null when it is empty.
Json textOrNull(const std::string& text);

// `report`, one file's object of --json's report list, as the list prints it (without a line break
// after it).
std::string jsonText(const Json& report);

// --json's report list, written to `out` an entry at a time as the files are done, so that a script
// reading it sees each file as soon as it is done. Nothing is written when `on` is false.
class JsonReportList {
  public:
    JsonReportList(std::ostream& out, bool on) : mOut(out), mOn(on) {}
    // The opening bracket, now: a command that starts its list before its first file.
    void open();
    // One file's object.
    void add(const Json& report);
    // The closing bracket and the line break after it.
    void close();

  private:
    std::ostream& mOut;
    bool mOn;
    bool mOpen = false, mEntries = false;
};

// The JSON value of `text`, which is one JSON value with white space around it at most; false
// (`value` unchanged) for any other text.
bool readJson(const std::string& text, Json& value);

// What a job of serve came to, answered on one line.
struct ServeAnswer {
    int status = 0;
    Json report;        // the job's report list, or null
    std::string output; // what it wrote for people
    std::vector<std::string> warnings;
    std::vector<std::string> errors; // its error messages, joined by line breaks in the answer
};
// The answer's line, with its line break:
//   {"status": CODE, "report": JSON or null, "output": TEXT, "warnings": [TEXT...], "error": TEXT or null}
std::string serveAnswerLine(const ServeAnswer& answer);

} // namespace cli
