// Box settings as set reads them, BOX=VALUE, in every form its help lists: four numbers, another box,
// a box with a margin, a size or paper size centred on a box, none; the message each mistake gets,
// with the box name meant for a misspelt one; and the rectangle each setting gives a page.
#include "ParseTestSupport.h"

#include "host/parse/BoxSetting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cli::BoxSetting;
using host::PageBox;
using parse_test::GermanCatalogue;
using parse_test::mm;
using Kind = BoxSetting::Kind;

// Readings used by the cases: bare numbers in points, bare numbers in millimetres, and the German
// reading where a comma may be a decimal comma.
const cli::LengthReading kPoints = cli::lengthReading("", "ENU");
const cli::LengthReading kMillimetres = cli::lengthReading("mm", "ENU");
const cli::LengthReading kGerman = cli::lengthReading("", "DEU");

// Each case parses one setting and checks the box, the kind, the source box, the four numbers, and
// that the text is kept verbatim. A unit written in the text overrides the reading. For example,
// "trim=10,10,200,287mm" read with points still gives millimetres.
TEST(BoxSetting, EachFormGivesItsSetting) {
    const struct {
        const char* text;
        const cli::LengthReading& reading;
        PageBox box;
        Kind kind;
        PageBox from; // otherBox, margin, size
        double numbers[4];
    } cases[] = {
        {"trim=10,10,200,287mm",
         kPoints,
         PageBox::trim,
         Kind::rectangle,
         PageBox::media,
         {mm(10), mm(10), mm(200), mm(287)}},
        // Any two opposite corners; the rectangle is held left bottom right top.
        {"trim=200,287,10,10mm",
         kPoints,
         PageBox::trim,
         Kind::rectangle,
         PageBox::media,
         {mm(10), mm(10), mm(200), mm(287)}},
        {"media=612,0,0,792", kPoints, PageBox::media, Kind::rectangle, PageBox::media, {0, 0, 612, 792}},
        {"art=-5,-5,5,5", kPoints, PageBox::art, Kind::rectangle, PageBox::media, {-5, -5, 5, 5}},
        {"trim=10,10,200,287",
         kMillimetres,
         PageBox::trim,
         Kind::rectangle,
         PageBox::media,
         {mm(10), mm(10), mm(200), mm(287)}},
        {"crop=trim", kPoints, PageBox::crop, Kind::otherBox, PageBox::trim, {0, 0, 0, 0}},
        {"CropBox=TrimBox", kPoints, PageBox::crop, Kind::otherBox, PageBox::trim, {0, 0, 0, 0}},
        {"mediabox=crop", kPoints, PageBox::media, Kind::otherBox, PageBox::crop, {0, 0, 0, 0}},
        {"bleed=trim+3mm",
         kPoints,
         PageBox::bleed,
         Kind::margin,
         PageBox::trim,
         {mm(3), mm(3), mm(3), mm(3)}},
        {"bleed=trim+3",
         kMillimetres,
         PageBox::bleed,
         Kind::margin,
         PageBox::trim,
         {mm(3), mm(3), mm(3), mm(3)}},
        {"trim=media-5,5,10,10mm",
         kPoints,
         PageBox::trim,
         Kind::margin,
         PageBox::media,
         {-mm(5), -mm(5), -mm(10), -mm(10)}},
        {"bleed=trim+1,2,3,4", kPoints, PageBox::bleed, Kind::margin, PageBox::trim, {1, 2, 3, 4}},
        {"trim=210x297mm@media",
         kPoints,
         PageBox::trim,
         Kind::size,
         PageBox::media,
         {mm(210), mm(297), 0, 0}},
        {"trim=a5@media", kPoints, PageBox::trim, Kind::size, PageBox::media, {mm(148), mm(210), 0, 0}},
        {"trim=A4-landscape@CropBox",
         kPoints,
         PageBox::trim,
         Kind::size,
         PageBox::crop,
         {mm(297), mm(210), 0, 0}},
        {"art=none", kPoints, PageBox::art, Kind::none, PageBox::media, {0, 0, 0, 0}},
        {"TRIM=none", kPoints, PageBox::trim, Kind::none, PageBox::media, {0, 0, 0, 0}},
        // Where German is spoken, a decimal comma.
        {"bleed=trim+3,5mm",
         kGerman,
         PageBox::bleed,
         Kind::margin,
         PageBox::trim,
         {mm(3.5), mm(3.5), mm(3.5), mm(3.5)}},
        {"trim=10;10;200;287,5mm",
         kGerman,
         PageBox::trim,
         Kind::rectangle,
         PageBox::media,
         {mm(10), mm(10), mm(200), mm(287.5)}},
        {"trim=148,5x210mm@media",
         kGerman,
         PageBox::trim,
         Kind::size,
         PageBox::media,
         {mm(148.5), mm(210), 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BoxSetting setting;
        std::string error;
        ASSERT_TRUE(cli::parseBoxSetting(c.text, setting, error, c.reading)) << error;
        EXPECT_EQ(setting.box, c.box);
        EXPECT_EQ(setting.kind, c.kind);
        EXPECT_EQ(setting.text, c.text);
        // The source box is compared only for kinds that name one. For rectangle and none, the
        // case's media value is filler and is not checked.
        if (c.kind == Kind::otherBox || c.kind == Kind::margin || c.kind == Kind::size) {
            EXPECT_EQ(setting.from, c.from);
        }
        // Rectangles hold left, bottom, right, top, already ordered. Margins hold signed amounts
        // per edge: media-5,5,10,10mm stores -5, -5, -10, -10 mm, since a minus shrinks the box.
        // Sizes hold width and height, then two zeros.
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(setting.numbers[i], c.numbers[i]) << "number " << i;
        // Every setting that parses must also be recognised as one by looksLikeBoxSetting.
        EXPECT_TRUE(cli::looksLikeBoxSetting(c.text));
    }
}

TEST(BoxSetting, EachMistakeGetsItsMessage) {
    const std::string boxes = "media, crop, bleed, trim, art";
    // Messages are assembled from shared fragments. A misspelt name adds the nearest box name, as
    // " (did you mean trim?)". When nothing is near, as with "page", no suggestion is added.
    const std::string noSetting = " is no box setting: write BOX=VALUE, BOX one of " + boxes;
    const std::string noLength =
        " is no length: write a number and pt, mm, cm or in, such as 3mm or 0.125in, with a decimal point";
    // Added when the value after "=" is neither a box nor numbers. This lists every form the value
    // may take.
    const std::string orElse =
        "; or give four numbers, another box (" + boxes +
        "), a box with a margin (trim+3mm), a size (210x297mm@media, a4@media) or none";
    const std::string sizeForm =
        "a size is written WIDTHxHEIGHT@BOX or PAPER@BOX, such as 210x297mm@media or "
        "a4@media, BOX one of " +
        boxes;
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        // The box set, misspelt or missing.
        {"tirm=crop", "tirm=crop" + noSetting + " (did you mean trim?)"},
        {"blead=trim+3mm", "blead=trim+3mm" + noSetting + " (did you mean bleed?)"},
        {"TrimBx=crop", "TrimBx=crop" + noSetting + " (did you mean trim?)"},
        {"page=crop", "page=crop" + noSetting},
        {"=crop", "=crop" + noSetting},
        {"trim", "trim" + noSetting + " (did you mean trim?)"},
        {"file.pdf", "file.pdf" + noSetting},
        // none, which the MediaBox cannot be.
        {"media=none", "media=none: a page always has a MediaBox; it cannot be removed"},
        {"MediaBox=none", "MediaBox=none: a page always has a MediaBox; it cannot be removed"},
        // Another box, misspelt: taken for numbers, which it is not either.
        {"crop=tirm", "crop=tirm: tirm" + noLength + orElse + " (did you mean trim?)"},
        {"crop=tirmbox", "crop=tirmbox: tirmbox" + noLength + orElse + " (did you mean trim?)"},
        {"crop=page", "crop=page: page" + noLength + orElse},
        {"crop=Trim Box", "crop=Trim Box: Trim Box" + noLength + orElse + " (did you mean trim?)"},
        // Four numbers.
        {"trim=1,2,3mm", "trim=1,2,3mm: a rectangle is four numbers: left, bottom, right, top"},
        {"trim=1,2,3,4,5", "trim=1,2,3,4,5: a rectangle is four numbers: left, bottom, right, top"},
        {"trim=10,10,200,287px", "trim=10,10,200,287px: 287px" + noLength + orElse},
        {"trim=1e3,0,0,0", "trim=1e3,0,0,0: 1e3" + noLength + orElse},
        {"trim=0,0,2000000,1", "trim=0,0,2000000,1: 2000000 is too long a length" + orElse},
        // A margin.
        {"bleed=trim+1,2mm",
         "bleed=trim+1,2mm: a margin is one length for every edge or four (left, bottom, right, top)"},
        {"bleed=trim+-3mm", "bleed=trim+-3mm: -3mm: a length here cannot be negative"},
        {"bleed=trim+", "bleed=trim+:  is no length: write a number and pt, mm, cm or in, such as 3mm or "
                        "0.125in, with a decimal point"},
        {"bleed=trim+3px", "bleed=trim+3px: 3px" + noLength},
        // A size on a box.
        {"trim=210x297mm@medai", "trim=210x297mm@medai: " + sizeForm + " (did you mean media?)"},
        {"trim=a4@", "trim=a4@: " + sizeForm},
        {"trim=a11@media", "trim=a11@media: a11 is no paper size: name one of a0-a10, b0-b10, sra3, sra4, "
                           "letter, legal, tabloid, card, card-us, or write WIDTHxHEIGHT such as 210x297mm "
                           "(did you mean a1?)"},
        {"trim=0x297mm@media",
         "trim=0x297mm@media: 0x297mm: a size has a width and a height, both more than 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BoxSetting setting;
        std::string error;
        // Every mistake is read with points, so bare numbers carry no unit.
        EXPECT_FALSE(cli::parseBoxSetting(c.text, setting, error, kPoints));
        EXPECT_EQ(error, c.message);
    }
}

TEST(BoxSetting, MessagesSpeakTheUsersLanguage) {
    GermanCatalogue german;
    ASSERT_TRUE(german.loaded);
    BoxSetting setting;
    std::string error;
    // With the German catalogue loaded, the same mistake gets the German message. The structure
    // and the suggestion stay the same.
    EXPECT_FALSE(cli::parseBoxSetting("tirm=crop", setting, error, kGerman));
    EXPECT_EQ(error,
              "tirm=crop ist keine Box-Angabe: BOX=WERT schreiben, BOX eines von media, crop, bleed, trim, "
              "art (meinten Sie trim?)");
}

// The words of set that are box settings rather than files: a box name, then "=".
TEST(BoxSetting, WordsThatLookLikeSettings) {
    // Only the part before "=" is judged. It must be a box name in any letter case, with or
    // without "Box". Anything after "=", even nothing, still looks like a setting.
    for (const char* word : {"trim=1", "TrimBox=x", "art=", "MEDIA=crop"})
        EXPECT_TRUE(cli::looksLikeBoxSetting(word)) << word;
    for (const char* word : {"file.pdf", "trimm=crop", "=trim", "trim", "box=trim", "trim.pdf"})
        EXPECT_FALSE(cli::looksLikeBoxSetting(word)) << word;
}

TEST(BoxSetting, BoxNamesAsPeopleTypeThem) {
    const struct {
        const char* word;
        PageBox box;
    } names[] = {
        {"media", PageBox::media},  {"MediaBox", PageBox::media}, {"cropbox", PageBox::crop},
        {"CROP", PageBox::crop},    {"Bleed", PageBox::bleed},    {"TrimBox", PageBox::trim},
        {"trimBOX", PageBox::trim}, {"art", PageBox::art},        {"ArtBox", PageBox::art},
    };
    for (const auto& n : names) {
        // pageBoxNamed accepts the short name or the name with "Box", in any case. It rejects
        // spaces, plurals, extra letters and the empty word.
        PageBox box = PageBox::media;
        EXPECT_TRUE(cli::pageBoxNamed(n.word, box)) << n.word;
        EXPECT_EQ(box, n.box) << n.word;
    }
    for (const char* word : {"", "box", "trimm", "trim box", "trimboxes", "page"}) {
        PageBox box;
        EXPECT_FALSE(cli::pageBoxNamed(word, box)) << word;
    }
    // boxSuggestion returns the whole parenthesised suffix with its leading space, or an empty
    // string when no box name is near. "page" is not near enough.
    EXPECT_EQ(cli::boxSuggestion("tirm"), " (did you mean trim?)");
    EXPECT_EQ(cli::boxSuggestion("ArtBxo"), " (did you mean art?)");
    EXPECT_EQ(cli::boxSuggestion("page"), "");
}

// The rectangle a setting gives a page with MediaBox 0 0 612 792 and TrimBox 20 20 592 772 (its other
// boxes, as a reader takes them, the MediaBox), upright and turned: margins and sizes are as the page
// is seen.
TEST(BoxSetting, EachSettingGivesThePageItsRectangle) {
    // shown gives each box as a reader sees it. Every box is the MediaBox except the TrimBox.
    const host::BoxRect page = {0, 0, 612, 792}, trim = {20, 20, 592, 772};
    host::BoxRect shown[host::kPageBoxCount] = {page, page, page, page, page};
    shown[static_cast<int>(PageBox::trim)] = trim;
    const struct {
        const char* text;
        int rotate;
        host::BoxRect rect;
    } cases[] = {
        {"crop=10,20,30,40", 0, {10, 20, 30, 40}},
        {"crop=10,20,30,40", 90, {10, 20, 30, 40}},
        {"crop=trim", 0, {20, 20, 592, 772}},
        {"bleed=trim+3", 0, {17, 17, 595, 775}},
        {"bleed=trim+1,2,3,4", 0, {19, 18, 595, 776}},
        // Turned by 90 degrees, the file's left edge is seen at the top and its bottom at the left.
        {"bleed=trim+1,2,3,4", 90, {16, 19, 594, 775}},
        {"trim=media-10", 0, {10, 10, 602, 782}},
        {"trim=100x200@media", 0, {256, 296, 356, 496}},
        {"trim=100x200@media", 90, {206, 346, 406, 446}},
        {"trim=100x200@trim", 180, {256, 296, 356, 496}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " /Rotate " + std::to_string(c.rotate));
        BoxSetting setting;
        std::string error;
        // Without a reading argument, bare numbers come out as points, as in trim+3 giving 3 pt.
        ASSERT_TRUE(cli::parseBoxSetting(c.text, setting, error)) << error;
        host::BoxRect rect;
        ASSERT_TRUE(cli::settingRect(setting, shown, c.rotate, rect, error)) << error;
        EXPECT_DOUBLE_EQ(rect.left, c.rect.left);
        EXPECT_DOUBLE_EQ(rect.bottom, c.rect.bottom);
        EXPECT_DOUBLE_EQ(rect.right, c.rect.right);
        EXPECT_DOUBLE_EQ(rect.top, c.rect.top);
    }
    // Each setting parses but yields no area. The CropBox has zero width. media-306 brings left
    // and right together at 306. trim-300,0,300,0 puts the left at 320, past the right at 292.
    for (const char* text : {"crop=10,10,10,20", "trim=media-306", "trim=trim-300,0,300,0"}) {
        SCOPED_TRACE(text);
        BoxSetting setting;
        std::string error;
        ASSERT_TRUE(cli::parseBoxSetting(text, setting, error)) << error;
        host::BoxRect rect;
        EXPECT_FALSE(cli::settingRect(setting, shown, 0, rect, error));
        EXPECT_EQ(error, std::string(text) + " gives a box without area");
    }
}

} // namespace
