// serve's job lines: a JSON array of strings is the job's command line; any other line gets the message
// that says what is wrong with it.
#include "host/parse/ServeLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Good lines and the command lines they hold: white space, escapes (a name outside ASCII, a surrogate
// pair, the escaped solidus), UTF-8 as it is, and the empty string as an argument.
TEST(ServeLine, AnArrayOfStringsIsTheJobsCommandLine) {
    struct Case {
        std::string line;
        Arguments arguments;
    };
    const Case cases[] = {
        {R"(["crop", "trim", "a.pdf", "-o", "out/a.pdf"])", {"crop", "trim", "a.pdf", "-o", "out/a.pdf"}},
        {R"(["info"])", {"info"}},
        {" \t[ \"boxes\" ,\r\"--pages=2\" ] \r", {"boxes", "--pages=2"}},
        {R"(["boxes", "\u00e4.pdf"])", {"boxes", "\xc3\xa4.pdf"}},
        {"[\"boxes\", \"\xc3\xa4.pdf\"]", {"boxes", "\xc3\xa4.pdf"}},
        {R"(["a\ud83d\ude00b"])",
         {"a\xf0\x9f\x98\x80"
          "b"}},
        {R"(["a\/b\\c\"d\n\t"])", {"a/b\\c\"d\n\t"}},
        {R"(["set", "", "x"])", {"set", "", "x"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.line);
        Arguments arguments = {"left over from the job before"};
        std::string error;
        EXPECT_TRUE(parse::readServeLine(each.line, arguments, error)) << error;
        EXPECT_EQ(arguments, each.arguments);
    }
}

// Bad lines, each with the message it gets. What is wrong is told as the reader comes to it: a line that
// does not open an array at all; an array that holds anything but strings, or whose JSON is broken
// (unclosed, a stray comma, a lone surrogate, a control character or bytes that are not UTF-8 in a
// string); a string holding NUL; anything after the array; an empty array.
TEST(ServeLine, AnyOtherLineGetsTheMessageForWhatIsWrongWithIt) {
    const std::string noArray =
        "a job is a JSON array of strings, such as [\"crop\", \"trim\", \"a.pdf\", \"-o\", \"out.pdf\"]";
    const std::string notStrings =
        "a job is a JSON array of strings; this one holds something else, or its JSON is broken";
    const std::string nul = "an argument of the job holds a NUL character";
    const std::string trailing = "a job is one JSON array on its own line; something follows it";
    const std::string empty = "the job is empty; it wants a command";
    struct Case {
        std::string line;
        const std::string& message;
    };
    const Case cases[] = {
        {"", noArray},
        {"   ", noArray},
        {"crop trim a.pdf", noArray},
        {R"("crop")", noArray},
        {R"({"job": ["crop"]})", noArray},
        {"\xef\xbb\xbf[\"info\"]", noArray},
        {"[", notStrings},
        {R"(["crop")", notStrings},
        {R"(["crop",])", notStrings},
        {R"(["crop" "trim"])", notStrings},
        {R"(["crop", "trim", 3])", notStrings},
        {R"([true])", notStrings},
        {R"([null])", notStrings},
        {R"(["crop", ["trim"]])", notStrings},
        {R"([{"a": "b"}])", notStrings},
        {R"(["\ud800"])", notStrings},
        {R"(["\udc00"])", notStrings},
        {R"(["\x"])", notStrings},
        {"[\"a\x01\"]", notStrings},
        {"[\"a\xff\"]", notStrings},
        {"[1, \"a\\u0000\"]", notStrings},
        {R"(["a\u0000b"])", nul},
        {R"(["a", "b\u0000"])", nul},
        {R"(["a\u0000b")", nul},
        {R"(["crop"] [])", trailing},
        {R"(["crop"] x)", trailing},
        {R"([] ["crop"])", trailing},
        {std::string("[\"crop\"]\0", 9), trailing},
        {"[]", empty},
        {" [ ] ", empty},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.line);
        Arguments arguments;
        std::string error;
        EXPECT_FALSE(parse::readServeLine(each.line, arguments, error));
        EXPECT_EQ(error, each.message);
    }
}

} // namespace
