// kalvet-host crop and set on files with names MuPDF's lexer does not keep as written: the result keeps
// them, read back by qpdf and poppler's pdftotext, or the command is refused and writes nothing.
#include "CommandLine.h"

#include "tests/support/QpdfReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using kalvet_test::TempFolder;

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
        ASSERT_EQ(result.exitCode, 0) << result.output;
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
        EXPECT_EQ(result.exitCode, 5) << result.output;
        EXPECT_NE(result.output.find(input + ": refused: object 5 0 cannot be written back"),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("/A#zz"), std::string::npos) << result.output;
        EXPECT_TRUE(folder.entries().empty());
    }
}

} // namespace
