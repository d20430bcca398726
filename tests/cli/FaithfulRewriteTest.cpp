// kalvet-host crop and set on files with names MuPDF's lexer does not keep as written: the result keeps
// them, read back by qpdf and poppler's pdftotext, or the command is refused and writes nothing.
#include "tests/support/KalvetHost.h"

#include "tests/support/QpdfReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using kalvet_test::TempFolder;
using namespace kalvet_test::exit_codes;

namespace {

// A font named by 200 bytes in a page's own /Resources: both commands, saving either way, write it
// back whole, and other readers still find the text on both pages.
TEST(FaithfulRewrite, ALongFontNameIsWrittenBackWholeAndTheTextStillReads) {
    const std::string longName = "/F" + std::string(199, 'x');
    const std::vector<std::vector<std::string>> commands = {
        {"crop", "trim"}, {"crop", "trim", "--full"}, {"set", "bleed=trim+3mm", "--units=mm"}};
    for (const auto& command : commands) {
        SCOPED_TRACE(kalvet_test::commandLine(command));
        const TempFolder folder;
        const std::string output = folder.join("out.pdf");
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(), {fixture("long-font-name.pdf"), "-o", output});
        const auto result = kalvetHost(arguments);
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        const auto check = kalvet_test::qpdfCheck(output);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const std::string objects = kalvet_test::qpdfObjects(output).dump();
        EXPECT_NE(objects.find("\"" + longName + "\""), std::string::npos);
        EXPECT_EQ(objects.find("\"" + longName.substr(0, 128) + "\""), std::string::npos);
        const auto text = kalvet_test::run({"pdftotext", output, "-"});
        EXPECT_EQ(kalvet_test::linesWith(text.output, "Kalvet"), 2) << text.output;
    }
}

// A font named /A#zz, whose # starts no escape: MuPDF would write another name, so crop and set are
// refused (exit 5) with the input's object named, and the output is not written.
TEST(FaithfulRewrite, ANameMuPdfWouldChangeIsRefusedAndNothingIsWritten) {
    const std::vector<std::vector<std::string>> commands = {
        {"crop", "trim"}, {"crop", "trim", "--full"}, {"set", "crop=trim"}};
    for (const auto& command : commands) {
        SCOPED_TRACE(kalvet_test::commandLine(command));
        const TempFolder folder;
        const std::string output = folder.join("out.pdf");
        const std::string input = fixture("stray-hash-name.pdf");
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(), {input, "-o", output});
        const auto result = kalvetHost(arguments);
        EXPECT_EQ(result.exitCode, kRefused) << result.output;
        EXPECT_NE(result.output.find(input + ": refused: object 5 0 cannot be written back"),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("/A#zz"), std::string::npos) << result.output;
        EXPECT_TRUE(folder.entries().empty());
    }
}

// A file qpdf and MuPDF open, with two objects MuPDF cannot read (a word where a key belongs): a full
// rewrite writes every object, so it repairs them first. The form the page draws is written as our
// parser reads it, the word left out and its stream data whole; the object nothing refers to is left
// out; both are said. The same in an object stream. An incremental update leaves them as they are.
TEST(FaithfulRewrite, AnObjectMuPdfCannotReadIsRepairedBeforeAFullRewrite) {
    const std::vector<std::vector<std::string>> commands = {{"crop", "trim", "--full"},
                                                            {"set", "crop=trim", "--full"}};
    for (const auto& command : commands) {
        SCOPED_TRACE(kalvet_test::commandLine(command));
        const TempFolder folder;
        const std::string output = folder.join("out.pdf");
        const std::string input = fixture("unreadable-object.pdf");
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(), {input, "-o", output});
        const auto result = kalvetHost(arguments);
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        EXPECT_NE(result.output.find(input +
                                     ": object 5 0, which MuPDF cannot read (invalid key in dict), is "
                                     "written as kalvet-host reads it"),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("object 6 0, which MuPDF cannot read (invalid key in dict) and to which "
                                     "nothing refers, is left out"),
                  std::string::npos)
            << result.output;
        const auto check = kalvet_test::qpdfCheck(output);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const nlohmann::json objects = kalvet_test::qpdfObjects(output);
        const nlohmann::json& form = objects.at("obj:5 0 R").at("stream").at("dict");
        EXPECT_EQ(form.at("/Subtype"), "/Form");
        EXPECT_EQ(form.at("/BBox"), nlohmann::json::parse("[0, 0, 1, 1]"));
        EXPECT_EQ(form.size(), 4u) << form.dump(); // /Type /Subtype /BBox /Length
        const auto data = kalvet_test::run({"qpdf", "--show-object=5", "--filtered-stream-data", output});
        EXPECT_EQ(data.output, "0 0 1 1 re f\n");
        EXPECT_EQ(objects.count("obj:6 0 R"), 0u);
    }
    // Numbers no object of MuPDF's can hold (an integer of 88 digits, a real past single precision) in
    // such an object are left out with what MuPDF cannot read, not written as other numbers.
    {
        const TempFolder folder;
        const std::string output = folder.join("out.pdf");
        const auto result =
            kalvetHost({"crop", "trim", "--full", fixture("unreadable-huge-number.pdf"), "-o", output});
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        const auto check = kalvet_test::qpdfCheck(output);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const nlohmann::json form = kalvet_test::qpdfObjects(output).at("obj:5 0 R").at("stream").at("dict");
        EXPECT_EQ(form.count("/Huge"), 0u) << form.dump();
        EXPECT_EQ(form.count("/HugeReal"), 0u) << form.dump();
        EXPECT_EQ(form.at("/Subtype"), "/Form");
    }
    // In an object stream, which MuPDF then cannot read for the sound object beside the damaged one:
    // both are written as our parser reads them, and only the damaged one is said; an object in an
    // object stream that cannot be decoded is written as null.
    {
        const TempFolder folder;
        const std::string output = folder.join("out.pdf");
        const auto result =
            kalvetHost({"crop", "trim", "--full", fixture("unreadable-in-object-stream.pdf"), "-o", output});
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        EXPECT_EQ(kalvet_test::linesWith(result.output, "which MuPDF cannot read"), 1) << result.output;
        EXPECT_NE(result.output.find("object 6 0, which MuPDF cannot read"), std::string::npos)
            << result.output;
        const auto check = kalvet_test::qpdfCheck(output);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const nlohmann::json objects = kalvet_test::qpdfObjects(output);
        EXPECT_EQ(objects.at("obj:6 0 R").at("value"), nlohmann::json::parse(R"({"/Unused": true})"));
        EXPECT_EQ(objects.at("obj:7 0 R").at("value"), nlohmann::json::parse(R"({"/Sound": true})"));
        // Object 9 sits in an object stream whose data no reader can decode: null for every one.
        EXPECT_NE(result.output.find("object 9 0, which cannot be read (corrupt object stream (8 0 R)), is "
                                     "written as null"),
                  std::string::npos)
            << result.output;
        EXPECT_TRUE(objects.at("obj:9 0 R").at("value").is_null());
    }
    // Incremental: only the page is written; the damaged objects stay as the file holds them.
    const TempFolder folder;
    const std::string output = folder.join("out.pdf");
    const auto result = kalvetHost({"crop", "trim", fixture("unreadable-object.pdf"), "-o", output});
    ASSERT_EQ(result.exitCode, kOk) << result.output;
    EXPECT_EQ(result.output.find("object 5 0"), std::string::npos) << result.output;
    const std::string original = kalvet_test::readBytes(fixture("unreadable-object.pdf"));
    EXPECT_EQ(kalvet_test::readBytes(output).compare(0, original.size(), original), 0);
}

} // namespace
