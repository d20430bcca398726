// kalvet-host set: box settings of every kind written into a real file and read back with qpdf.
#include "tests/support/KalvetHost.h"

#include "tests/support/Corpus.h"
#include "tests/support/QpdfReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using kalvet_test::CommandResult;
using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using kalvet_test::readBytes;
using kalvet_test::writeBytes;
using namespace kalvet_test::exit_codes;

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

// Each page's TrimBox as poppler's pdfinfo takes it, an independent reader: the page's own entry, else
// its CropBox, else its MediaBox, cut to the MediaBox.
std::vector<Box> readerTrimBoxes(const std::string& file) {
    const CommandResult info = kalvet_test::run({"pdfinfo", "-box", "-f", "1", "-l", "1000", file});
    EXPECT_EQ(info.exitCode, 0) << info.output;
    std::vector<Box> boxes;
    std::istringstream lines(info.output);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(" TrimBox:");
        if (line.rfind("Page", 0) != 0 || at == std::string::npos)
            continue;
        std::istringstream numbers(line.substr(at + 9));
        Box box(4);
        numbers >> box[0] >> box[1] >> box[2] >> box[3];
        boxes.push_back(box);
    }
    return boxes;
}

void expectNear(const Box& seen, const Box& expected, double within) {
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], within) << "number " << i;
}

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
        ASSERT_EQ(set.exitCode, kOk) << set.output;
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

// The finished size never moves unless the user names the TrimBox: whatever a run does to the CropBox
// or the MediaBox, each page's TrimBox as a reader takes it (its own, else the CropBox, else the
// MediaBox; inherited, turned, or ignored on the page tree) is what it was, and a page without one of
// its own gets it written as it was read. Named, it becomes what was asked, sized as the page is seen.
TEST(Set, TheTrimBoxAReaderTakesMovesOnlyWhenItIsNamed) {
    const std::string file = fixture("reader-trim.pdf");
    const std::vector<Box> before = readerTrimBoxes(file);
    ASSERT_EQ(before.size(), 6u);
    struct Case {
        std::vector<std::string> settings;
        const char* says; // in the report, or null
    };
    const Case cases[] = {
        {{"bleed=trim+3mm"}, "page 1: TrimBox written as it was read: 595.28 x 841.89 pt"},
        {{"crop=media-20"}, "TrimBox written as it was read"},
        {{"media=-20,-20,900,900"}, "TrimBox written as it was read"},
        {{"media=crop"}, nullptr},
        {{"crop=trim", "media=trim"}, nullptr},
        {{"bleed=crop+9", "crop=bleed", "media=bleed"}, "TrimBox written as it was read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.settings));
        const kalvet_test::TempFolder folder;
        const std::string out = folder.join("out.pdf");
        std::vector<std::string> command = {"set"};
        command.insert(command.end(), c.settings.begin(), c.settings.end());
        command.insert(command.end(), {file, "-o", out});
        const CommandResult set = kalvetHost(command);
        ASSERT_TRUE(set.exitCode == kOk || set.exitCode == kNothingToChange) << set.output;
        EXPECT_TRUE(kalvet_test::qpdfAccepts(out));
        const std::vector<Box> after = readerTrimBoxes(out);
        ASSERT_EQ(after.size(), before.size());
        for (size_t page = 0; page < after.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            expectNear(after[page], before[page], 0.01);
        }
        if (c.says != nullptr) {
            EXPECT_NE(set.output.find(c.says), std::string::npos) << set.output;
        } else {
            EXPECT_EQ(set.output.find("TrimBox written as it was read"), std::string::npos) << set.output;
        }
    }
    // Named, the TrimBox is what was asked, as the page is seen: A5 upright on every page, the turned
    // page's along the file's y axis.
    const kalvet_test::TempFolder folder;
    const std::string out = folder.join("a5.pdf");
    ASSERT_EQ(kalvetHost({"set", "trim=a5@media", file, "-o", out}).exitCode, kOk);
    const std::vector<Box> named = readerTrimBoxes(out);
    ASSERT_EQ(named.size(), 6u);
    for (size_t page = 0; page < named.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const bool turned = page == 4;
        EXPECT_NEAR(named[page][2] - named[page][0], (turned ? 210 : 148) * kMm, 0.01);
        EXPECT_NEAR(named[page][3] - named[page][1], (turned ? 148 : 210) * kMm, 0.01);
    }
}

// A length without a unit is in --units (points without it), with a decimal comma where German is
// spoken; sizes come by paper name too; sizes and per-edge margins are as the page is seen.
TEST(Set, LengthsMeanTheUnitsAskedAndTheEdgesAsThePageIsSeen) {
    struct Case {
        std::vector<std::string> arguments; // after "set", before the file
        const char* file;
        int page; // from 1
        Expected expected;
    };
    // no-boxes.pdf page 1 is US Letter; reader-trim.pdf page 5 is A4 landscape turned upright.
    const double letterX = 306, letterY = 396;
    const Case cases[] = {
        {{"trim=85x55@media", "--units=mm"},
         "no-boxes.pdf",
         1,
         {"TrimBox",
          {letterX - 42.5 * kMm, letterY - 27.5 * kMm, letterX + 42.5 * kMm, letterY + 27.5 * kMm}}},
        {{"trim=10,10,200,287", "--units=mm"},
         "no-boxes.pdf",
         1,
         {"TrimBox", {10 * kMm, 10 * kMm, 200 * kMm, 287 * kMm}}},
        {{"trim=10,10,200,287"}, "no-boxes.pdf", 1, {"TrimBox", {10, 10, 200, 287}}},
        {{"TrimBox=A5@MediaBox"},
         "no-boxes.pdf",
         1,
         {"TrimBox", {letterX - 74 * kMm, letterY - 105 * kMm, letterX + 74 * kMm, letterY + 105 * kMm}}},
        {{"trimbox=card-us@media"},
         "no-boxes.pdf",
         1,
         {"TrimBox", {letterX - 126, letterY - 72, letterX + 126, letterY + 72}}},
        {{"trim=a4-landscape@media"},
         "no-boxes.pdf",
         1,
         {"TrimBox",
          {letterX - 148.5 * kMm, letterY - 105 * kMm, letterX + 148.5 * kMm, letterY + 105 * kMm}}},
        {{"--language=DEU", "bleed=trim+3,5", "--units=mm"},
         "no-boxes.pdf",
         1,
         {"BleedBox", {-3.5 * kMm, -3.5 * kMm, 612 + 3.5 * kMm, 792 + 3.5 * kMm}}},
        {{"--language=DEU", "trim=media-1,5;2;2,5;3mm"},
         "no-boxes.pdf",
         1,
         {"TrimBox", {1.5 * kMm, 2 * kMm, 612 - 2.5 * kMm, 792 - 3 * kMm}}},
        // Turned by 90 degrees: 287 wide as seen is along the file's y axis; the edges as seen (left,
        // bottom, right, top) are the file's bottom, right, top and left.
        {{"trim=287x200mm@media"},
         "reader-trim.pdf",
         5,
         {"TrimBox",
          {420.945 - 100 * kMm, 297.638 - 143.5 * kMm, 420.945 + 100 * kMm, 297.638 + 143.5 * kMm}}},
        {{"trim=media-1,2,3,4", "--units=mm"},
         "reader-trim.pdf",
         5,
         {"TrimBox", {4 * kMm, 1 * kMm, 841.89 - 2 * kMm, 595.276 - 3 * kMm}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.arguments));
        const kalvet_test::TempFolder folder;
        const std::string out = folder.join("out.pdf");
        std::vector<std::string> command = {"set"};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        command.insert(command.end(), {fixture(c.file), "--pages=" + std::to_string(c.page), "-o", out});
        const CommandResult set = kalvetHost(command);
        ASSERT_EQ(set.exitCode, kOk) << set.output;
        const nlohmann::json objects = kalvet_test::qpdfObjects(out);
        const std::string page = kalvet_test::qpdfPageKeys(out).at(static_cast<size_t>(c.page - 1));
        expectNear(kalvet_test::normalisedBox(kalvet_test::storedBox(objects, page, c.expected.box)),
                   c.expected.numbers, 0.001);
    }
}

// A MediaBox without area is taken as US Letter, as PDF readers take it, and said so: bleed is added
// around the letter page, not around a point.
TEST(Set, AMediaBoxWithoutAreaIsTakenAsUSLetter) {
    const kalvet_test::TempFolder folder;
    const std::string out = folder.join("out.pdf");
    const CommandResult set = kalvetHost({"set", "bleed=trim+10", fixture("empty-mediabox.pdf"), "-o", out});
    ASSERT_EQ(set.exitCode, kOk) << set.output;
    EXPECT_NE(set.output.find("/MediaBox [0 0 0 0] has no area: taken as US Letter [0 0 612 792]"),
              std::string::npos)
        << set.output;
    expectBoxes(out, {{"MediaBox", {-10, -10, 622, 802}},
                      {"BleedBox", {-10, -10, 622, 802}},
                      {"TrimBox", {0, 0, 612, 792}}});
}

// A rule the page broke before the run is not the run's doing: a file whose CropBox already reaches
// past its MediaBox still takes a bleed.
TEST(Set, ARuleThePageBrokeBeforeDoesNotStopTheRun) {
    std::string file;
    for (const std::string& path : kalvet_test::corpusFiles())
        if (path.find("bug1755507") != std::string::npos)
            file = path;
    if (file.empty())
        GTEST_SKIP() << "the shared corpus is not here";
    const kalvet_test::TempFolder folder;
    const std::string out = folder.join("out.pdf");
    const CommandResult set = kalvetHost({"set", "bleed=trim+3mm", file, "-o", out});
    ASSERT_EQ(set.exitCode, kOk) << set.output;
    EXPECT_TRUE(kalvet_test::qpdfAccepts(out));
    expectBoxes(out, {{"BleedBox", {39 - 3 * kMm, 39 - 3 * kMm, 696 + 3 * kMm, 759 + 3 * kMm}},
                      {"CropBox", {0, 0, 735, 798}}});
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
         kRefused,
         "page 1: the result breaks trim-outside-bleed (TrimBox outside the BleedBox); --force sets it all "
         "the "
         "same"},
        {{"set", "bleed=trim-1", file, "-o", out}, kRefused, "trim-outside-bleed"},
        {{"set", "trim=media-400", file, "-o", out},
         kDocumentError,
         "page 1: trim=media-400 gives a box without area"},
        {{"set", "media=none", file, "-o", out},
         kUsageError,
         "a page always has a MediaBox; it cannot be removed"},
        {{"set", "trim=1,2,3", file, "-o", out}, kUsageError, "a rectangle is four numbers"},
        {{"set", "trim=210x297@paper", file, "-o", out}, kUsageError, "a size is written WIDTHxHEIGHT@BOX"},
        {{"set", "trimm=crop", file, "-o", out}, kUsageError, "trimm=crop is no box setting"},
        {{"set", "trim=media", "blead=trim+3mm", file, "-o", out}, kUsageError, "(did you mean bleed?)"},
        {{"set", "crop=tirm", file, "-o", out}, kUsageError, "(did you mean trim?)"},
        {{"set", "trim=a44@media", file, "-o", out}, kUsageError, "a44 is no paper size"},
        {{"set", "trim=85x55@page", file, "-o", out},
         kUsageError,
         "a size is written WIDTHxHEIGHT@BOX or PAPER@BOX"},
        {{"set", "bleed=trim+3,5mm", file, "-o", out},
         kUsageError,
         "a margin is one length for every edge or four"},
        {{"set", "trim=crop", file}, kUsageError, "set wants exactly one of -o, --in-place and --dry-run"},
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
    ASSERT_EQ(forced.exitCode, kOk) << forced.output;
    expectBoxes(out, {{"TrimBox", {0, 0, 620, 860}}, {"BleedBox", {5, 5, 615, 855}}});
}

// The same setting twice appends nothing the second time; undo then gives the file back.
TEST(Set, ASecondIdenticalSetAppendsNothingAndUndoGivesTheFileBack) {
    const kalvet_test::TempFolder folder;
    const std::string file = folder.join("sample.pdf");
    const std::string original = readBytes(fixture("own-trimbox.pdf"));
    writeBytes(file, original);
    const CommandResult first = kalvetHost({"set", "bleed=trim+3mm", file, "--in-place"});
    ASSERT_EQ(first.exitCode, kOk) << first.output;
    const std::string once = readBytes(file);
    const CommandResult second =
        kalvetHost({"set", "bleed=trim+3mm", file, "--in-place", "--json", "--quiet"});
    EXPECT_EQ(second.exitCode, kNothingToChange) << second.output;
    EXPECT_NE(second.output.find(R"("changed": 0)"), std::string::npos) << second.output;
    EXPECT_EQ(readBytes(file), once);
    ASSERT_EQ(kalvetHost({"undo", file, "--in-place"}).exitCode, kOk);
    EXPECT_EQ(readBytes(file), original);
}

// set crop=trim media=trim on chosen pages crops them as the plug-in's command crops every page.
TEST(Set, CroppingChosenPagesMatchesThePluginsCrop) {
    const kalvet_test::TempFolder folder;
    const std::string bySet = folder.join("set.pdf"), byCrop = folder.join("crop.pdf");
    const std::string file = fixture("own-trimbox.pdf");
    ASSERT_EQ(kalvetHost({"set", "crop=trim", "media=trim", file, "--pages=2-3", "-o", bySet}).exitCode, kOk);
    ASSERT_EQ(kalvetHost({"crop", "trim", file, "-o", byCrop}).exitCode, kOk);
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
    ASSERT_EQ(set.exitCode, kOk) << set.output;
    EXPECT_EQ(kalvetHost({"boxes", out}).exitCode, kDocumentError);
    const CommandResult boxes = kalvetHost({"boxes", out, "--password", "kalvet-user", "--json"});
    EXPECT_EQ(boxes.exitCode, kOk) << boxes.output;
    EXPECT_NE(boxes.output.find(R"("BleedBox": {"entry": "own")"), std::string::npos) << boxes.output;
}

} // namespace
