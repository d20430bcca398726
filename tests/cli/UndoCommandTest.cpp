// kalvet-host undo: the last update kalvet-host appended removed, the file given back byte for byte;
// any other last update refused with its reason.
#include "tests/support/KalvetHost.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <regex>

using kalvet_test::CommandResult;
using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using kalvet_test::readBytes;
using kalvet_test::writeBytes;
using namespace kalvet_test::exit_codes;

namespace {

// `pdf` with one more update appended as another program would: a new object, a cross-reference table
// for it and a trailer with `extra` entries, its /Prev the file's last cross-reference.
std::string withForeignUpdate(const std::string& pdf, const std::string& extra) {
    std::smatch found;
    const std::string tail = pdf.substr(pdf.rfind("trailer"));
    EXPECT_TRUE(std::regex_search(tail, found, std::regex(R"(/Size (\d+))")));
    const int size = std::stoi(found[1]);
    EXPECT_TRUE(std::regex_search(tail, found, std::regex(R"(/Root (\d+ \d+ R))")));
    const std::string root = found[1];
    EXPECT_TRUE(std::regex_search(tail, found, std::regex(R"(startxref\s+(\d+))")));
    const std::string prev = found[1];
    std::string update = pdf + std::to_string(size) + " 0 obj\n(another program)\nendobj\n";
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
    const size_t xref = update.size();
    update += "xref\n" + std::to_string(size) + " 1\n" + entry + "trailer\n<</Size " +
              std::to_string(size + 1) + "/Root " + root + "/Prev " + prev + extra + ">>\nstartxref\n" +
              std::to_string(xref) + "\n%%EOF\n";
    return update;
}

TEST(Undo, GivesBackEachEarlierFileByteForByteOneUpdateAtATime) {
    const kalvet_test::TempFolder folder;
    const std::string file = folder.join("both.pdf");
    const std::string original = readBytes(fixture("both-boxes.pdf"));
    writeBytes(file, original);
    ASSERT_EQ(kalvetHost({"crop", "bleed", file, "--in-place"}).exitCode, kOk);
    const std::string bled = readBytes(file);
    ASSERT_EQ(kalvetHost({"crop", "trim", file, "--in-place"}).exitCode, kOk);
    ASSERT_GT(readBytes(file).size(), bled.size());

    // -o writes the earlier file and leaves the input as it is; --in-place replaces it.
    const CommandResult toCopy = kalvetHost({"undo", file, "-o", folder.join("copy.pdf")});
    ASSERT_EQ(toCopy.exitCode, kOk) << toCopy.output;
    EXPECT_EQ(readBytes(folder.join("copy.pdf")), bled);
    const CommandResult first = kalvetHost({"undo", file, "--in-place"});
    ASSERT_EQ(first.exitCode, kOk) << first.output;
    EXPECT_NE(first.output.find("kalvet-host's last update removed"), std::string::npos) << first.output;
    EXPECT_EQ(readBytes(file), bled);
    ASSERT_EQ(kalvetHost({"undo", file, "--in-place"}).exitCode, kOk);
    EXPECT_EQ(readBytes(file), original);
    // Renamed, the file is known all the same: the mark is in its bytes, not beside them.
    const CommandResult none = kalvetHost({"undo", file, "--in-place"});
    EXPECT_EQ(none.exitCode, kRefused) << none.output;
    EXPECT_NE(none.output.find("not undone: it has no update"), std::string::npos) << none.output;
    EXPECT_EQ(readBytes(file), original);
}

TEST(Undo, ADryRunSaysWhichBoxesChangeBackAndWritesNothing) {
    const kalvet_test::TempFolder folder;
    const std::string file = folder.join("sample.pdf");
    ASSERT_EQ(kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), "-o", file}).exitCode, kOk);
    const std::string cropped = readBytes(file);
    const CommandResult dryRun = kalvetHost({"undo", file, "--dry-run"});
    ASSERT_EQ(dryRun.exitCode, kOk) << dryRun.output;
    EXPECT_NE(dryRun.output.find("kalvet-host's last update would be removed"), std::string::npos)
        << dryRun.output;
    EXPECT_NE(dryRun.output.find("  page 1: MediaBox [36 36 576 756] -> [0 0 612 792]\n"
                                 "  page 1: CropBox [36 36 576 756] -> none\n"),
              std::string::npos)
        << dryRun.output;
    EXPECT_EQ(readBytes(file), cropped);

    const CommandResult json = kalvetHost({"undo", file, "--dry-run", "--json", "--quiet"});
    ASSERT_EQ(json.exitCode, kOk) << json.output;
    EXPECT_NE(
        json.output.find(R"({"pages": [1, 1], "box": "CropBox", "now": [36, 36, 576, 756], "before": null})"),
        std::string::npos)
        << json.output;
    EXPECT_NE(json.output.find(R"("saved": null, "error": null, "exit": 0})"), std::string::npos)
        << json.output;
}

// An encrypted file comes back as it was without its password: removing an update reads no object.
// Saying which boxes change back reads them, and needs it.
TEST(Undo, GivesBackAnEncryptedFileWithoutItsPassword) {
    const kalvet_test::TempFolder folder;
    const std::string cropped = folder.join("cropped.pdf");
    ASSERT_EQ(kalvetHost(
                  {"crop", "trim", fixture("needs-password.pdf"), "--password", "kalvet-user", "-o", cropped})
                  .exitCode,
              0);
    const CommandResult undone = kalvetHost({"undo", cropped, "-o", folder.join("back.pdf")});
    ASSERT_EQ(undone.exitCode, kOk) << undone.output;
    EXPECT_EQ(readBytes(folder.join("back.pdf")), readBytes(fixture("needs-password.pdf")));
    EXPECT_EQ(kalvetHost({"undo", cropped, "--dry-run"}).exitCode, kDocumentError);
    const CommandResult dryRun = kalvetHost({"undo", cropped, "--dry-run", "--password", "kalvet-user"});
    EXPECT_EQ(dryRun.exitCode, kOk) << dryRun.output;
    EXPECT_NE(dryRun.output.find("CropBox"), std::string::npos) << dryRun.output;
}

// Every last update that is not kalvet-host's own, whole and last, is refused with its reason, and
// nothing is written.
TEST(Undo, RefusesAnUpdateItDidNotAppendWithTheReason) {
    const kalvet_test::TempFolder folder;
    const std::string ours = folder.join("ours.pdf");
    ASSERT_EQ(kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), "-o", ours}).exitCode, kOk);
    const std::string cropped = readBytes(ours);
    std::smatch mark;
    ASSERT_TRUE(std::regex_search(cropped, mark, std::regex(R"(/KalvetHostUpdate<<[^>]*>>)"))) << cropped;
    std::string changedBefore = cropped;
    const size_t header = changedBefore.find('\n') + 1; // the binary comment on the second line
    changedBefore[header + 1] = static_cast<char>(changedBefore[header + 1] ^ 1);

    struct Case {
        const char* why;
        std::string bytes;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"written once, never updated", readBytes(fixture("own-trimbox.pdf")), kRefused,
         "not undone: it has no update: it is as it was first written"},
        {"another program's update after kalvet-host's", withForeignUpdate(cropped, ""), kRefused,
         "not undone: its last update was not appended by kalvet-host"},
        {"another program's update that copied kalvet-host's mark", withForeignUpdate(cropped, mark.str()),
         kRefused, "not undone: its last update is not the one kalvet-host appended"},
        {"the bytes before the update changed", changedBefore, kRefused,
         "not undone: the bytes before kalvet-host's update have changed since it was appended"},
        {"not a PDF file", "%!PS-Adobe-3.0\nshowpage\n", kDocumentError, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string file = folder.join("case.pdf");
        writeBytes(file, c.bytes);
        const CommandResult refused = kalvetHost({"undo", file, "--in-place"});
        EXPECT_EQ(refused.exitCode, c.exitCode) << refused.output;
        EXPECT_NE(refused.output.find(c.message), std::string::npos) << refused.output;
        EXPECT_EQ(readBytes(file), c.bytes);
    }
}

} // namespace
