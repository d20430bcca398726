// How a message box fits its text: item 10 keeps its width and grows to the height of its wrapped
// text, the box grows with it, the OK button moves down below the text, and the box sits centred
// horizontally with a quarter of the free screen height above it.
#include "BoxRun.h"
#include "Screenshot.h"
#include "TestHost.h"

#include "ui/MsgBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const char kLongMessage[] =
    "Kalvet could not crop every page of this document to its TrimBox. Some pages define no TrimBox of "
    "their own and were left as they were; the other pages now show exactly the area that the printer "
    "trims to, and their media box was set to the same rectangle so that nothing outside it is kept. "
    "Check the pages that were left, add the missing boxes in your layout program, export the document "
    "again and run the command once more. Saving the document now keeps the pages that were cropped, "
    "and the original file stays untouched until you save it under its own name.";

struct LayoutCase {
    const char* name;
    std::function<ASInt16()> show;
    int lines; // the lines of the wrapped text; 0: more than three
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

const LayoutCase kLayoutCases[] = {
    {"OneLine", [] { return msgBox("ok"); }, 1},
    {"MessageBlankLineAndPath",
     [] {
         setMsg2("%s", "C:\\Users\\Ada\\AppData\\Local\\Brenholt\\Kalvet.ini");
         return msgBox("writePrefsErr");
     },
     3},
    {"LongMessageWraps", [] { return msgBox("%s", kLongMessage); }, 0},
};

class MsgBoxLayoutTest : public ::testing::TestWithParam<LayoutCase> {
  protected:
    void SetUp() override { testHost(); }
};

TEST_P(MsgBoxLayoutTest, BoxFitsWrappedText) {
    BoxRun run = runBox(GetParam().show, Dismissal::OkButton);
    const ShownBox& box = run.shown;
    ASSERT_TRUE(box.seen);
    ASSERT_GT(box.lineHeight, 0);

    // Item 10 keeps its place and width and is exactly as tall as its text wrapped at that width.
    EXPECT_EQ(box.textItem.left, box.templateText.left);
    EXPECT_EQ(box.textItem.top, box.templateText.top);
    EXPECT_EQ(box.textItem.right, box.templateText.right);
    EXPECT_EQ(box.textItem.bottom - box.textItem.top, box.wrappedHeight);
    if (GetParam().lines > 0) {
        EXPECT_EQ(box.wrappedHeight, GetParam().lines * box.lineHeight);
    } else {
        EXPECT_GT(box.unwrappedWidth, box.textItem.right - box.textItem.left);
        EXPECT_GT(box.wrappedHeight, 3 * box.lineHeight);
    }

    // The box and the button follow item 10's growth.
    int growth = box.textItem.bottom - box.templateText.bottom;
    EXPECT_EQ(box.client.cx, box.templateClient.cx);
    EXPECT_EQ(box.client.cy, box.templateClient.cy + growth);
    EXPECT_EQ(box.okButton.left, box.templateOk.left);
    EXPECT_EQ(box.okButton.right, box.templateOk.right);
    EXPECT_EQ(box.okButton.top, box.templateOk.top + growth);
    EXPECT_EQ(box.okButton.bottom, box.templateOk.bottom + growth);
    EXPECT_GT(box.okButton.top, box.textItem.bottom);

    int width = box.frame.right - box.frame.left;
    int height = box.frame.bottom - box.frame.top;
    EXPECT_EQ(box.frame.left, (box.screen.cx - width) / 2);
    EXPECT_EQ(box.frame.top, (box.screen.cy - height) / 4);
    EXPECT_EQ(run.result, 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, MsgBoxLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& test) {
                             return std::string(test.param.name);
                         });

// True when a pixel of `picture` in the rows [top, bottom) and columns [left, right) is dark, as the
// text's pixels are on the box's light face.
bool hasDarkPixel(const Picture& picture, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) {
            uint32_t pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            if (red + green + blue < 3 * 0x50)
                return true;
        }
    return false;
}

// The box with the long message as the screen shows it: its text reaches the last line of the grown
// item 10 and stops there, above the button. The picture is kept in the build folder for people to
// look at.
TEST(MsgBoxPictureTest, LongMessageDrawnDownToLastLine) {
    testHost();
    BoxRun run = runBox([] { return msgBox("%s", kLongMessage); }, Dismissal::OkButton, true);
    const ShownBox& box = run.shown;
    ASSERT_TRUE(box.seen);
    ASSERT_EQ(box.picture.width, box.frame.right - box.frame.left);
    ASSERT_EQ(box.picture.height, box.frame.bottom - box.frame.top);
    EXPECT_TRUE(writeBmp(box.picture, KALVET_SCREENSHOT_PATH_W));

    int left = box.clientOrigin.x + box.textItem.left;
    int right = box.clientOrigin.x + box.textItem.right;
    int textBottom = box.clientOrigin.y + box.textItem.bottom;
    EXPECT_TRUE(hasDarkPixel(box.picture, left, textBottom - box.lineHeight, right, textBottom));
    EXPECT_FALSE(hasDarkPixel(box.picture, left, textBottom, right, box.clientOrigin.y + box.okButton.top));
}

// The rightmost column of `picture` between `left` and `right` with a dark pixel in the rows [top,
// bottom), or -1.
int rightmostDarkColumn(const Picture& picture, int left, int top, int right, int bottom) {
    for (int x = right - 1; x >= left; x--)
        if (hasDarkPixel(picture, x, top, x + 1, bottom))
            return x;
    return -1;
}

// The message and the informative text are drawn as written: every '&' shows, none marks a shortcut
// (which would hide it, and draw "&&" as one). A row of 24 ampersands reaches as far right as the
// text measured as written, not half as far. The box with a path under "Tom & Jerry" is kept in the
// build folder for people to look at.
TEST(MsgBoxPictureTest, AmpersandsDrawnAsWritten) {
    testHost();
    BoxRun run = runBox(
        [] {
            setMsg2("%s", "C:\\Users\\Tom & Jerry\\Kalvet.ini");
            return msgBox("&&&&&&&&&&&&&&&&&&&&&&&&");
        },
        Dismissal::OkButton, true);
    const ShownBox& box = run.shown;
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, L"&&&&&&&&&&&&&&&&&&&&&&&&\r\rC:\\Users\\Tom & Jerry\\Kalvet.ini");
    EXPECT_TRUE(writeBmp(box.picture, KALVET_AMPERSAND_SCREENSHOT_PATH_W));

    int left = box.clientOrigin.x + box.textItem.left;
    int top = box.clientOrigin.y + box.textItem.top;
    int firstLineRight = rightmostDarkColumn(box.picture, left, top, box.clientOrigin.x + box.textItem.right,
                                             top + box.lineHeight);
    // The first line alone, measured as written.
    int expectedRight = left + box.firstLineWidth;
    EXPECT_GE(firstLineRight, expectedRight - 4);
    EXPECT_LE(firstLineRight, expectedRight + 1);
}

} // namespace
