// kalvet-host set: box settings of every kind written into a real file and read back with qpdf.
#include "CommandLine.h"

#include "tests/support/QpdfReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using kalvet_test::CommandResult;
using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using kalvet_test::readBytes;
using kalvet_test::writeBytes;

namespace {

// Page 1 of both-boxes.pdf: MediaBox [0 0 620 860], TrimBox [14 14 606 846], BleedBox [5 5 615 855],
// no CropBox, no ArtBox.
using Box = std::vector<double>;
const Box kNone;

struct Expected {
    const char* box;
    Box numbers; // kNone: no entry
};

void expectBoxes(const std::string& file, const std::vector<Expected>& expected) {
    const nlohmann::json objects = kalvet_test::qpdfObjects(file);
    const std::string page = kalvet_test::qpdfPageKeys(file).at(0);
    for (const Expected& e : expected) {
        Box stored = kalvet_test::storedBox(objects, page, e.box);
        if (!stored.empty())
            stored = kalvet_test::normalisedBox(stored);
        ASSERT_EQ(stored.size(), e.numbers.size()) << e.box;
        for (size_t i = 0; i < stored.size(); ++i)
            EXPECT_NEAR(stored[i], e.numbers[i], 0.001) << e.box << " number " << i;
    }
}

const double kMm = 72 / 25.4;

TEST(Set, EveryKindOfBoxSettingIsWrittenAsAskedAndReadsBackWithQpdf) {
    struct Case {
        std::vector<std::string> settings;
        std::vector<Expected> expected;
        const char* says; // in the report, or null
    };
    const Case cases[] = {
        {{"trim=10,10,200,287mm"}, {{"TrimBox", {10 * kMm, 10 * kMm, 200 * kMm, 287 * kMm}}}, nullptr},
        {{"bleed=700,900,0,0"}, {{"BleedBox", {0, 0, 700, 900}}, {"MediaBox", {0, 0, 700, 900}}}, "grew"},
        {{"crop=trim"}, {{"CropBox", {14, 14, 606, 846}}, {"MediaBox", {0, 0, 620, 860}}}, nullptr},
        {{"bleed=trim+3mm"},
         {{"BleedBox", {14 - 3 * kMm, 14 - 3 * kMm, 606 + 3 * kMm, 846 + 3 * kMm}}},
         nullptr},
        {{"trim=media-5,5,10,10"}, {{"TrimBox", {5, 5, 610, 850}}}, nullptr},
        {{"trim=bleed-0.1in"}, {{"TrimBox", {5 + 7.2, 5 + 7.2, 615 - 7.2, 855 - 7.2}}}, nullptr},
        {{"trim=210x297mm@media"},
         {{"TrimBox", {310 - 105 * kMm, 430 - 148.5 * kMm, 310 + 105 * kMm, 430 + 148.5 * kMm}}},
         nullptr},
        {{"bleed=none"},
         {{"BleedBox", kNone}, {"TrimBox", {14, 14, 606, 846}}},
         "BleedBox 610 x 850 pt -> none"},
        // In the order written, each from the page as the settings before left it: the TrimBox becomes
        // the paper, the bleed grows around it, and the paper with it.
        {{"trim=media", "bleed=trim+10"},
         {{"TrimBox", {0, 0, 620, 860}},
          {"BleedBox", {-10, -10, 630, 870}},
          {"MediaBox", {-10, -10, 630, 870}}},
         "the MediaBox grew to hold the boxes set beyond it"},
        // A CropBox the page has grows too.
        {{"crop=trim", "bleed=trim+20"},
         {{"CropBox", {-6, -6, 626, 866}},
          {"BleedBox", {-6, -6, 626, 866}},
          {"MediaBox", {-6, -6, 626, 866}}},
         "the CropBox grew"},
        {{"art=trim", "trim=none"}, {{"ArtBox", {14, 14, 606, 846}}, {"TrimBox", kNone}}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string label = kalvet_test::commandLine(c.settings);
        SCOPED_TRACE(label);
        const kalvet_test::TempFolder folder;
        const std::string out = folder.join("out.pdf");
        std::vector<std::string> command = {"set"};
        command.insert(command.end(), c.settings.begin(), c.settings.end());
        command.insert(command.end(), {fixture("both-boxes.pdf"), "--pages=1", "-o", out});
        const CommandResult set = kalvetHost(command);
        ASSERT_EQ(set.exitCode, 0) << set.output;
        EXPECT_NE(set.output.find("1 page, 1 changed"), std::string::npos) << set.output;
        if (c.says != nullptr) {
            EXPECT_NE(set.output.find(c.says), std::string::npos) << set.output;
        }
        EXPECT_TRUE(kalvet_test::qpdfAccepts(out));
        expectBoxes(out, c.expected);
        // Only page 1 was chosen: page 2 is as it was, and the original is kept before the update.
        const std::string original = readBytes(fixture("both-boxes.pdf"));
        EXPECT_EQ(readBytes(out).compare(0, original.size(), original), 0);
        const nlohmann::json objects = kalvet_test::qpdfObjects(out);
        EXPECT_EQ(kalvet_test::storedBox(objects, kalvet_test::qpdfPageKeys(out).at(1), "TrimBox"),
                  (Box{9, 9, 491, 491}));
    }
}

// A result that breaks the nesting of the boxes is refused, naming the rule, and nothing is written;
// --force sets it. A box setting that gives no box, or is no box setting, is refused too.
TEST(Set, RefusesWhatBreaksNestingOrGivesNoBox) {
    const kalvet_test::TempFolder folder;
    const std::string out = folder.join("out.pdf");
    const std::string file = fixture("both-boxes.pdf");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {{"set", "trim=0,0,620,860", file, "--pages=1", "-o", out},
         5,
         "page 1: the result breaks trim-outside-bleed (TrimBox outside the BleedBox); --force sets it all "
         "the "
         "same"},
        {{"set", "bleed=trim-1", file, "-o", out}, 5, "trim-outside-bleed"},
        {{"set", "trim=media-400", file, "-o", out}, 2, "page 1: trim=media-400 gives a box without area"},
        {{"set", "media=none", file, "-o", out}, 1, "a page always has a MediaBox; it cannot be removed"},
        {{"set", "trim=1,2,3", file, "-o", out}, 1, "a rectangle is four numbers"},
        {{"set", "trim=210x297@paper", file, "-o", out}, 1, "a size is written WIDTHxHEIGHT@BOX"},
        {{"set", "trimm=crop", file, "-o", out}, 1, "trimm=crop is no box setting"},
        {{"set", "trim=crop", file}, 1, "set wants exactly one of -o, --in-place and --dry-run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.arguments));
        const CommandResult refused = kalvetHost(c.arguments);
        EXPECT_EQ(refused.exitCode, c.exitCode) << refused.output;
        EXPECT_NE(refused.output.find(c.says), std::string::npos) << refused.output;
        EXPECT_FALSE(kalvet_test::exists(out));
    }
    const CommandResult forced =
        kalvetHost({"set", "trim=0,0,620,860", file, "--pages=1", "-o", out, "--force"});
    ASSERT_EQ(forced.exitCode, 0) << forced.output;
    expectBoxes(out, {{"TrimBox", {0, 0, 620, 860}}, {"BleedBox", {5, 5, 615, 855}}});
}

// The same setting twice appends nothing the second time; undo then gives the file back.
TEST(Set, ASecondIdenticalSetAppendsNothingAndUndoGivesTheFileBack) {
    const kalvet_test::TempFolder folder;
    const std::string file = folder.join("sample.pdf");
    const std::string original = readBytes(fixture("own-trimbox.pdf"));
    writeBytes(file, original);
    const CommandResult first = kalvetHost({"set", "bleed=trim+3mm", file, "--in-place"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string once = readBytes(file);
    const CommandResult second =
        kalvetHost({"set", "bleed=trim+3mm", file, "--in-place", "--json", "--quiet"});
    EXPECT_EQ(second.exitCode, 7) << second.output;
    EXPECT_NE(second.output.find(R"("changed": 0)"), std::string::npos) << second.output;
    EXPECT_EQ(readBytes(file), once);
    ASSERT_EQ(kalvetHost({"undo", file, "--in-place"}).exitCode, 0);
    EXPECT_EQ(readBytes(file), original);
}

// set crop=trim media=trim on chosen pages crops them as the plug-in's command crops every page.
TEST(Set, CroppingChosenPagesMatchesThePluginsCrop) {
    const kalvet_test::TempFolder folder;
    const std::string bySet = folder.join("set.pdf"), byCrop = folder.join("crop.pdf");
    const std::string file = fixture("own-trimbox.pdf");
    ASSERT_EQ(kalvetHost({"set", "crop=trim", "media=trim", file, "--pages=2-3", "-o", bySet}).exitCode, 0);
    ASSERT_EQ(kalvetHost({"crop", "trim", file, "-o", byCrop}).exitCode, 0);
    const nlohmann::json set = kalvet_test::qpdfObjects(bySet), crop = kalvet_test::qpdfObjects(byCrop),
                         before = kalvet_test::qpdfObjects(file);
    const std::vector<std::string> pages = kalvet_test::qpdfPageKeys(bySet);
    for (size_t page = 0; page < 3; ++page) {
        SCOPED_TRACE(page + 1);
        const kalvet_test::ReaderBoxes seen = kalvet_test::readerBoxes(set, pages[page]);
        const kalvet_test::ReaderBoxes expected =
            kalvet_test::readerBoxes(page == 0 ? before : crop, kalvet_test::qpdfPageKeys(file)[page]);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(seen.media[i], expected.media[i], 0.001);
            EXPECT_NEAR(seen.crop[i], expected.crop[i], 0.001);
        }
    }
}

// An encrypted file stays encrypted, and opens with the same password.
TEST(Set, KeepsAnEncryptedFileEncrypted) {
    const kalvet_test::TempFolder folder;
    const std::string out = folder.join("out.pdf");
    const CommandResult set = kalvetHost(
        {"set", "bleed=trim+9", fixture("needs-password.pdf"), "--password", "kalvet-user", "-o", out});
    ASSERT_EQ(set.exitCode, 0) << set.output;
    EXPECT_EQ(kalvetHost({"boxes", out}).exitCode, 2);
    const CommandResult boxes = kalvetHost({"boxes", out, "--password", "kalvet-user", "--json"});
    EXPECT_EQ(boxes.exitCode, 0) << boxes.output;
    EXPECT_NE(boxes.output.find(R"("BleedBox": {"entry": "own")"), std::string::npos) << boxes.output;
}

} // namespace
