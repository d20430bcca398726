// kalvet-host serve: jobs read from standard input, each answered by one line of JSON on standard
// output, with the plug-in loaded once. Results are read back by qpdf.
#include "CropReadBack.h"

#include "tests/support/KalvetHost.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using kalvet_test::CommandResult;
using kalvet_test::contains;
using kalvet_test::expectCropped;
using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using namespace kalvet_test::exit_codes;

namespace {

// serve answers every line of its input with one line of JSON on standard output, in order, with the
// plug-in loaded once: a job runs as the command would on its own (its --json report, its exit status),
// while a line that is no job, a usage mistake, a job that names standard input, serve within serve and
// a job that fails end that job alone, with the error in its answer. End of input ends serve with exit
// status 0. What a person reads goes to standard error; standard output holds the answers alone.
TEST(CliServe, AnswersEachJobOnOneLineAndABadOrFailedJobEndsThatJobAlone) {
    kalvet_test::TempFolder folder;
    const std::string out = folder.join("out"), a = folder.join("out/a.pdf");
    fs::create_directories(out);
    // A name outside ASCII, given in the job as a \u escape.
    kalvet_test::writeBytes(folder.join("\xc3\xa4.pdf"), kalvet_test::readBytes(fixture("mixed.pdf")));
    using nlohmann::json;
    struct Job {
        std::string line;
        int status;
        std::string error; // a part of the answer's "error", or "" for none
        std::function<void(const json& answer)> check;
    };
    auto quoted = [](const std::string& text) { return json(text).dump(); };
    const std::vector<Job> jobs = {
        {"[\"crop\", \"trim\", " + quoted(fixture("own-trimbox.pdf")) + ", \"-o\", " + quoted(a) + "]", kOk,
         "",
         [&](const json& answer) {
             ASSERT_EQ(answer["report"].size(), 1u);
             EXPECT_EQ(answer["report"][0]["cropped"], 3);
             EXPECT_EQ(answer["report"][0]["saved"], a);
             EXPECT_EQ(answer["output"], "");
         }},
        {"crop trim a.pdf", kUsageError, "a job is a JSON array of strings", nullptr},
        {"[\"crop\", \"trim\", 3]", kUsageError, "holds something else, or its JSON is broken", nullptr},
        {"[\"crop\", \"trim\"] []", kUsageError, "something follows it", nullptr},
        {"", kUsageError, "a job is a JSON array of strings", nullptr},
        {"[]", kUsageError, "the job is empty", nullptr},
        {"[\"crop\", \"trim\", " + quoted(fixture("not-a-pdf.pdf")) + ", \"-o\", " +
             quoted(folder.join("out/b.pdf")) + "]",
         kDocumentError, "is not a PDF file",
         [&](const json& answer) {
             ASSERT_EQ(answer["report"].size(), 1u);
             EXPECT_EQ(answer["report"][0]["exit"], kDocumentError);
             EXPECT_FALSE(fs::exists(folder.join("out/b.pdf")));
         }},
        {"[\"crop\", \"trim\", " + quoted(fixture("own-trimbox.pdf")) + ", \"--dryrun\"]", kUsageError,
         "unknown option --dryrun", nullptr},
        {"[\"serve\"]", kUsageError, "serve does not run as a job of serve", nullptr},
        {"[\"crop\", \"trim\", \"-\", \"-o\", " + quoted(folder.join("out/c.pdf")) + "]", kUsageError,
         "cannot read standard input", nullptr},
        {"[\"boxes\", " + quoted(fixture("own-trimbox.pdf")) + ", \"-o\", \"-\"]", kUsageError,
         "takes no option -o", nullptr},
        {"[\"--language=DEU\", \"info\"]", kUsageError, "--language is given to serve itself", nullptr},
        // The job after a failed one runs, and sees what the jobs before it saved.
        {"[\"crop\", \"trim\", " + quoted(a) + ", \"--in-place\"]", kNothingToChange, "",
         [&](const json& answer) { EXPECT_EQ(answer["report"][0]["already_at_box"], 3); }},
        {"[\"boxes\", \"--pages=2\", " + quoted(folder.path() + "/") + " \"\\u00e4.pdf\"]", kUsageError,
         "holds something else", nullptr},
        {"[\"boxes\", \"--pages=2\", \"" + folder.path() + "/\\u00e4.pdf\"]", kOk, "",
         [&](const json& answer) {
             ASSERT_EQ(answer["report"].size(), 1u);
             EXPECT_EQ(answer["report"][0]["file"], folder.join("\xc3\xa4.pdf"));
             EXPECT_EQ(answer["report"][0]["pages"][0]["page"], 2);
         }},
        // Warnings are the answer's too, apart from errors.
        {"[\"boxes\", " + quoted(fixture("odd-trimboxes.pdf")) + ", \"--pages=1\"]", kOk, "",
         [&](const json& answer) {
             ASSERT_FALSE(answer["warnings"].empty()) << answer;
             EXPECT_EQ(answer["warnings"][0],
                       fixture("odd-trimboxes.pdf") + ": page 1: /TrimBox [0 0 0 0] has no area");
         }},
        {"[\"info\"]", kOk, "",
         [&](const json& answer) {
             EXPECT_EQ(answer["warnings"], json::array());
             EXPECT_TRUE(answer["report"].is_null());
             EXPECT_TRUE(contains(answer["output"].get<std::string>(), "extension:")) << answer;
         }},
    };
    std::string input;
    for (const Job& job : jobs)
        input += job.line + "\n";
    kalvet_test::writeBytes(folder.join("jobs"), input);
    const std::string serveCommand = kalvet_test::kalvetHostShellCommand({"serve"});
    const CommandResult served = kalvet_test::run(
        {"sh", "-c", serveCommand + " < " + folder.join("jobs") + " 2> " + folder.join("errors")},
        kalvet_test::Streams::standardOutput);
    EXPECT_EQ(served.exitCode, kOk) << served.output;
    std::vector<std::string> lines;
    std::istringstream answers(served.output);
    for (std::string line; std::getline(answers, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), jobs.size()) << served.output;
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(jobs[i].line);
        const json answer = json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(answer.is_discarded()) << lines[i];
        EXPECT_EQ(answer["status"], jobs[i].status) << lines[i];
        if (jobs[i].error.empty()) {
            EXPECT_TRUE(answer["error"].is_null()) << lines[i];
        } else {
            ASSERT_TRUE(answer["error"].is_string()) << lines[i];
            EXPECT_TRUE(contains(answer["error"].get<std::string>(), jobs[i].error)) << lines[i];
        }
        if (jobs[i].check)
            jobs[i].check(answer);
    }
    expectCropped(fixture("own-trimbox.pdf"), a, "TrimBox");
    // The messages went to standard error, each as kalvet-host tells it.
    EXPECT_TRUE(contains(kalvet_test::readBytes(folder.join("errors")),
                         "kalvet-host: serve does not run as a job of serve\n"));

    // No input: no answer, and the end at once.
    const CommandResult nothing =
        kalvet_test::run({"sh", "-c", serveCommand + " < /dev/null"}, kalvet_test::Streams::standardOutput);
    EXPECT_EQ(nothing.exitCode, kOk);
    EXPECT_EQ(nothing.output, "");
    // serve's own command line is checked as any other.
    const CommandResult arguments = kalvetHost({"serve", "jobs.txt"});
    EXPECT_EQ(arguments.exitCode, kUsageError);
    EXPECT_TRUE(contains(arguments.output, "serve takes no arguments")) << arguments.output;
}

} // namespace
