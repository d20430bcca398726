// "Did you mean ...?": the known word nearest a mistyped one, when it is near enough to be what was
// meant, and words matched whatever their case.
#include "ParseTestSupport.h"

#include "host/parse/Suggestion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Suggestion, TheNearestWordWhenItIsNearEnough) {
    const std::vector<std::string> commands = {"help", "crop", "boxes", "check", "render", "set", "undo"};
    const struct {
        const char* word;
        const char* nearest;
    } cases[] = {
        {"bxoes", "boxes"},                                        // two letters swapped: one edit
        {"crp", "crop"},                                           // one dropped
        {"croop", "crop"},                                         // one added
        {"chekc", "check"},                                        // swapped at the end
        {"rendr", "render"},                                       // dropped
        {"undoo", "undo"},    {"sett", "set"}, {"boxes", "boxes"}, // the word itself
        {"rnedre", "render"}, // two swaps: two edits, fewer than half its letters
        {"chk", ""},          // two edits, but more than half its letters
        {"qzxcvb", ""},       // nothing near
        {"xy", ""},           // two letters: even one edit is half of them
        {"st", ""},           {"", ""},        {"a", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::nearestWord(c.word, commands), c.nearest) << c.word;
    EXPECT_EQ(cli::nearestWord("crop", {}), "");
}

TEST(Suggestion, DidYouMeanInTheUsersLanguage) {
    EXPECT_EQ(cli::didYouMean("trimm", {"trim", "bleed"}), " (did you mean trim?)");
    EXPECT_EQ(cli::didYouMean("page", {"trim", "bleed"}), "");
    parse_test::GermanCatalogue german;
    ASSERT_TRUE(german.loaded);
    EXPECT_EQ(cli::didYouMean("trimm", {"trim", "bleed"}), " (meinten Sie trim?)");
}

TEST(Suggestion, LowerCaseIsAsciiOnly) {
    EXPECT_EQ(cli::lowerCase("TrimBox"), "trimbox");
    EXPECT_EQ(cli::lowerCase("A4-LANDSCAPE"), "a4-landscape");
    EXPECT_EQ(cli::lowerCase("ÄRGER"), "Ärger") << "bytes beyond ASCII stay as they are";
    EXPECT_EQ(cli::lowerCase(""), "");
}

} // namespace
