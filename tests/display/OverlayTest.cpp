// The overlay drawn by the shipped plug-in, loaded by the test host, on in-memory documents: the
// setting is written to the settings file before the plug-in starts, and each page view is drawn by the
// host, whose did-draw notification reaches the plug-in. Pixels are read back from the view.
#include "OverlaySupport.h"
#include "host/core/HostPlatform.h"
#include "host/core/PageViews.h"
#include "host/memory/MemoryDocument.h"
#include "tests/support/LoadedKalvet.h"

#include <gtest/gtest.h>

#if defined(KALVET_PLATFORM_MAC)
#include <CoreText/KalvetCTFontRequests.h>
#else
#include "tests/display/win/FontRequests.h"
#endif

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

using host::MemoryDocument;
using kalvet_test::checkOutline;
using kalvet_test::fixedRect;

namespace {

const double kA4Width = 595.276;
const double kA4Height = 841.89;

// Page 0: own TrimBox. Page 1: TrimBox inherited from its /Pages node. Page 2: no TrimBox.
// Page 3: own TrimBox, /Rotate 90. Page 4: own TrimBox of zero width.
struct Pages {
    ASFixedRect trim0 = fixedRect(30, 40, 560, 800);
    ASFixedRect trim3 = fixedRect(20, 30, 500, 800);
    ASFixedRect trim4 = fixedRect(300, 100, 300, 700);
};

std::unique_ptr<MemoryDocument> makeDocument() {
    auto doc = std::make_unique<MemoryDocument>();
    auto a4 = [&](MemoryDocument::Object* parent) {
        MemoryDocument::Object* page = doc->addPage(parent, false);
        MemoryDocument::put(page, "MediaBox", doc->newRect(0, 0, kA4Width, kA4Height));
        return page;
    };
    MemoryDocument::put(a4(nullptr), "TrimBox", doc->newRect(30, 40, 560, 800));
    MemoryDocument::Object* node = doc->addPagesNode(doc->root());
    MemoryDocument::put(node, "TrimBox", doc->newRect(50, 50, 400, 400));
    a4(node);
    a4(nullptr);
    MemoryDocument::Object* turned = a4(nullptr);
    MemoryDocument::put(turned, "TrimBox", doc->newRect(20, 30, 500, 800));
    MemoryDocument::put(turned, "Rotate", doc->newInteger(90));
    MemoryDocument::put(a4(nullptr), "TrimBox", doc->newRect(300, 100, 300, 700));
    return doc;
}

class Overlay : public testing::Test {
  protected:
    // Writes the setting, then loads the shipped plug-in into a host made with `settings`.
    void start(const char* showTrimBox, host::HostSettings settings = host::defaultHostSettings()) {
        kalvet_test::writeShowTrimBox(showTrimBox);
        settings.preferences[avpPageUnits] = 2; // millimetres
        kalvet = std::make_unique<kalvet_test::LoadedKalvet>(settings, kalvet_test::pluginPath());
        ASSERT_TRUE(kalvet->loaded()) << kalvet->loadError();
        window = kalvet->host.openDocument(makeDocument(), "memory");
    }

    host::HostPageView& view() { return window->pageView; }

    void draw(host::ViewState state) {
        view().state = state;
        kalvet->host.drawWindow(window);
        ASSERT_TRUE(kalvet->host.caughtExceptions().empty()) << kalvet->host.caughtExceptions()[0].message;
    }

    std::vector<kalvet_test::Pixel> allRed() {
        host::ViewSurface& surface = *view().surface;
        return kalvet_test::pixelsWhere(surface, AVDevRect{0, 0, surface.width(), surface.height()},
                                        kalvet_test::isReddish);
    }

    std::unique_ptr<kalvet_test::LoadedKalvet> kalvet;
    host::HostWindow* window = nullptr;
    Pages pages;
};

host::ViewState layout(host::PageLayout layout, int shownPage, int width = 1800, int height = 900) {
    host::ViewState state;
    state.layout = layout;
    state.shownPage = shownPage;
    state.width = width;
    state.height = height;
    return state;
}

TEST_F(Overlay, OutlinesEveryVisiblePageWithItsOwnTrimBoxInEveryLayout) {
    start("1");
    struct Case {
        const char* what;
        host::ViewState state;
        std::vector<int> visible;
    };
    host::ViewState continuous = layout(host::PageLayout::continuous, 0, 700, 5 * 860);
    continuous.zoom = 0.5;
    continuous.height = 2300;
    for (const Case& c : {Case{"single page", layout(host::PageLayout::singlePage, 0), {0}},
                          Case{"single, rotated page", layout(host::PageLayout::singlePage, 3), {3}},
                          Case{"facing, own and inherited", layout(host::PageLayout::facing, 1), {0, 1}},
                          Case{"facing, none and rotated", layout(host::PageLayout::facing, 2), {2, 3}},
                          Case{"continuous at 50 %", continuous, {0, 1, 2, 3, 4}}}) {
        SCOPED_TRACE(c.what);
        draw(c.state);
        int first = 0, last = -1;
        host::visiblePages(view(), first, last);
        ASSERT_EQ(first, c.visible.front());
        ASSERT_EQ(last, c.visible.back());
        host::ViewSurface& surface = *view().surface;
        for (int page : c.visible) {
            SCOPED_TRACE("page " + std::to_string(page));
            if (page == 0) {
                EXPECT_EQ(checkOutline(surface, kalvet_test::deviceRect(view(), 0, pages.trim0)), "");
            }
            if (page == 3) {
                AVDevRect rect = kalvet_test::deviceRect(view(), 3, pages.trim3);
                EXPECT_GT(rect.right - rect.left, rect.bottom - rect.top)
                    << "the turned page's box lies across";
                EXPECT_EQ(checkOutline(surface, rect), "");
            }
            if (page == 1 || page == 2) {
                // The whole page: nothing red on it.
                host::PagePlace place =
                    *std::find_if(view().places.begin(), view().places.end(),
                                  [page](const host::PagePlace& p) { return p.index == page; });
                AVDevRect area = host::placeToDevice(place, view().state);
                EXPECT_TRUE(kalvet_test::pixelsWhere(surface, area, kalvet_test::isReddish).empty());
            }
        }
        EXPECT_EQ(surface.contextsOut(), 0) << "every lent surface is given back";
    }
}

// The "Show TrimBox" item, chosen as a person chooses it: the setting is saved at once, the active view
// is invalidated, and its repaint shows the outline; chosen again, the next repaint shows none.
TEST_F(Overlay, ShowTrimBoxItemSavesAndTheRepaintShowsTheChange) {
    start(nullptr);
    draw(layout(host::PageLayout::singlePage, 0));
    EXPECT_TRUE(allRed().empty());
    host::HostMenuItem* item = kalvet->host.findMenuItem("KALVET:showTrimBox");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(kalvet->host.executeMenuItem(item));
    EXPECT_NE(kalvet_test::readSettingsFile().find("ShowTrimBox=1"), std::string::npos);
    EXPECT_TRUE(view().needsRepaint);
    ASSERT_EQ(kalvet->host.repaintInvalidated(), 1);
    EXPECT_EQ(checkOutline(*view().surface, kalvet_test::deviceRect(view(), 0, pages.trim0)), "");
    ASSERT_TRUE(kalvet->host.executeMenuItem(item));
    EXPECT_NE(kalvet_test::readSettingsFile().find("ShowTrimBox=0"), std::string::npos);
    ASSERT_EQ(kalvet->host.repaintInvalidated(), 1);
    EXPECT_TRUE(allRed().empty());
}

TEST_F(Overlay, ZeroWidthTrimBoxIsDrawnAsAOnePixelLine) {
    start("1");
    draw(layout(host::PageLayout::singlePage, 4));
    AVDevRect rect = kalvet_test::deviceRect(view(), 4, pages.trim4);
    ASSERT_EQ(rect.left, rect.right);
    rect.right = rect.left + 1;
    EXPECT_EQ(checkOutline(*view().surface, rect), "");
}

TEST_F(Overlay, SettingOffOrMissingDrawsNothing) {
    for (const char* setting : {"0", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(setting == nullptr ? "missing" : setting);
        start(setting);
        draw(layout(host::PageLayout::facing, 0));
        EXPECT_TRUE(allRed().empty());
        kalvet.reset();
    }
}

TEST_F(Overlay, ViewColourAfterTheOverlayIsTheOneBefore) {
    start("1");
    const PDColorValueRec green = {PDDeviceRGB, {0, fixedOne, fixedOne / 2, 0}};
    view().color = green;
    draw(layout(host::PageLayout::singlePage, 0));
    ASSERT_FALSE(allRed().empty());
    EXPECT_EQ(view().color.space, green.space);
    EXPECT_EQ(std::vector<ASFixed>(view().color.value, view().color.value + 4),
              std::vector<ASFixed>(green.value, green.value + 4));
}

// The label's red pixels inside the trim box, near its lower-left corner (the outline excluded).
std::vector<kalvet_test::Pixel> labelPixels(host::HostPageView& view, const ASFixedRect& trim, int page) {
    AVDevRect box = kalvet_test::deviceRect(view, page, trim);
    AVDevRect inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    return kalvet_test::pixelsWhere(*view.surface, inside, kalvet_test::isReddish);
}

TEST_F(Overlay, LabelSitsJustAboveAndRightOfTheLowerLeftCorner) {
    start("1");
    draw(layout(host::PageLayout::singlePage, 0));
    AVDevCoord x = 0, y = 0;
    kalvet_test::devicePoint(view(), 0, pages.trim0.left, pages.trim0.bottom, x, y);
    AVDevRect label = kalvet_test::boundsOf(labelPixels(view(), pages.trim0, 0));
    // "187 x 268.1" (530 x 760 points in millimetres): the text starts 4 pixels right of the corner and
    // ends 4 pixels above it, one line of a 12-pixel font high.
    EXPECT_GE(label.left, x + 4);
    EXPECT_LE(label.left, x + 7);
    EXPECT_LE(label.bottom, y - 4);
    EXPECT_GE(label.bottom, y - 8);
    EXPECT_GE(label.top, y - 4 - 14);
    EXPECT_GE(label.right - label.left, 45) << "a label of eleven characters";
    EXPECT_LE(label.right - label.left, 100);
}

// A page whose TrimBox reaches past its CropBox, the part of the page a viewer shows: the outline and
// the label stay on the page, off its neighbour in a facing view and off the window around it.
TEST_F(Overlay, DrawingStaysOnItsPageWhenTheTrimBoxReachesPastTheCropBox) {
    start("1");
    auto doc = std::make_unique<MemoryDocument>();
    for (int i = 0; i < 2; ++i) {
        MemoryDocument::Object* page = doc->addPage(nullptr, false);
        MemoryDocument::put(page, "MediaBox", doc->newRect(0, 0, kA4Width, kA4Height));
        MemoryDocument::put(page, "CropBox", doc->newRect(100, 100, 495, 741));
        // Left and top edges on the page; the right edge out past the spine, the bottom edge with the
        // label below the page.
        MemoryDocument::put(page, "TrimBox", doc->newRect(150, 40, 575, 700));
    }
    window = kalvet->host.openDocument(std::move(doc), "memory, trim past crop");
    draw(layout(host::PageLayout::facing, 0, 1000, 800));
    host::ViewSurface& surface = *view().surface;
    const AVDevRect left = host::pageArea(view(), 0);
    const AVDevRect right = host::pageArea(view(), 1);
    ASSERT_LE(left.right, right.left) << "the pages lie side by side";
    const AVDevRect trim = kalvet_test::deviceRect(view(), 0, fixedRect(150, 40, 575, 700));
    ASSERT_GT(trim.right, right.left) << "the box reaches onto the neighbouring page";
    ASSERT_GT(trim.bottom, left.bottom) << "and below the page";
    for (const AVDevRect& page : {left, right}) {
        // The outline's left and top edges show on each page.
        const AVDevRect box =
            kalvet_test::deviceRect(view(), page.left == left.left ? 0 : 1, fixedRect(150, 40, 575, 700));
        EXPECT_FALSE(kalvet_test::pixelsWhere(surface,
                                              AVDevRect{box.left, box.top + 5, box.left + 1, page.bottom - 5},
                                              kalvet_test::isReddish)
                         .empty());
    }
    // Every red pixel lies on one of the two pages.
    for (const kalvet_test::Pixel& red : allRed()) {
        const bool onLeft =
            red.x >= left.left && red.x < left.right && red.y >= left.top && red.y < left.bottom;
        const bool onRight =
            red.x >= right.left && red.x < right.right && red.y >= right.top && red.y < right.bottom;
        ASSERT_TRUE(onLeft || onRight) << "red at " << red.x << ", " << red.y << " is off both pages";
    }
    // Page 1 holds page 1's outline only: page 0's right edge, which would fall on it below the top
    // edges, is not there.
    EXPECT_TRUE(kalvet_test::pixelsWhere(surface,
                                         AVDevRect{trim.right - 1, trim.top + 2, trim.right, right.bottom},
                                         kalvet_test::isReddish)
                    .empty());
    EXPECT_EQ(surface.contextsOut(), 0);
}

#if defined(KALVET_PLATFORM_MAC)
// The label asks Core Text for "LucidaGrande" at 12 points, one font per label. fontconfig may answer
// other names with the same face, so the request is read, not the pixels.
TEST_F(Overlay, LabelAsksForLucidaGrandeAtTwelvePoints) {
    start("1");
    KalvetCTFontRequestsClear();
    draw(layout(host::PageLayout::facing, 0));
    ASSERT_EQ(KalvetCTFontRequestCount(), 1u) << "page 0 has its own TrimBox, page 1 inherits one";
    EXPECT_STREQ(KalvetCTFontRequestName(0), "LucidaGrande");
    EXPECT_EQ(KalvetCTFontRequestSize(0), 12);
}
#else
// The label asks GDI for the face "Microsoft Sans Serif Standard", 12 pixels high, every other
// attribute zero, one font per label. Wine answers with another face, so the request is read, not the
// pixels.
TEST_F(Overlay, LabelAsksForMicrosoftSansSerifStandardTwelvePixelsHigh) {
    start("1");
    ASSERT_TRUE(kalvet_test::recordFontRequests(GetModuleHandleA("Kalvet.api")));
    kalvet_test::fontRequests().clear();
    draw(layout(host::PageLayout::facing, 0));
    ASSERT_EQ(kalvet_test::fontRequests().size(), 1u) << "page 0 has its own TrimBox, page 1 inherits one";
    LOGFONTA expected;
    std::memset(&expected, 0, sizeof expected);
    expected.lfHeight = 12;
    std::strcpy(expected.lfFaceName, "Microsoft Sans Serif Standard");
    const LOGFONTA& asked = kalvet_test::fontRequests()[0];
    EXPECT_STREQ(asked.lfFaceName, expected.lfFaceName);
    EXPECT_EQ(std::memcmp(&asked, &expected, sizeof expected), 0) << "every other attribute zero";
}
#endif

TEST_F(Overlay, WithoutALentSurfaceTheOutlineIsDrawnAndNoLabelNorFailure) {
    host::HostSettings settings = host::defaultHostSettings();
    settings.lendsDrawingSurface = false;
    start("1", settings);
    draw(layout(host::PageLayout::singlePage, 0));
    EXPECT_EQ(checkOutline(*view().surface, kalvet_test::deviceRect(view(), 0, pages.trim0)), "");
    EXPECT_TRUE(labelPixels(view(), pages.trim0, 0).empty());
}

#if !defined(KALVET_PLATFORM_WIN)
TEST_F(Overlay, HostVersionNineOrLessLendsNoContextAndGetsNoLabel) {
    for (ASInt16 major : {9, 8}) {
        host::HostSettings settings = host::defaultHostSettings();
        settings.versionMajor = major;
        start("1", settings);
        kalvet->host.trace().clear();
        draw(layout(host::PageLayout::singlePage, 0));
        EXPECT_EQ(checkOutline(*view().surface, kalvet_test::deviceRect(view(), 0, pages.trim0)), "");
        EXPECT_TRUE(labelPixels(view(), pages.trim0, 0).empty());
        for (const host::TraceEntry& entry : kalvet->host.trace().entries())
            EXPECT_NE(entry.operation, "AVPageViewAcquireCGContext");
        kalvet.reset();
    }
}
#endif

} // namespace

namespace {

// The view with its overlay as a PNG file, kept in the build folder (overlay-view.png) for people to
// look at: decoded again, it holds every pixel of the view, outline and label included.
TEST_F(Overlay, ViewIsWrittenAsAPngFile) {
    start("1");
    draw(layout(host::PageLayout::facing, 0, 1260, 880));
    const std::string path = KALVET_TEST_OUTPUT_DIR "overlay-view.png";
    view().surface->writePng(path);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");

    host::HostIcon image;
    ASSERT_TRUE(
        host::decodePngIcon(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image));
    ASSERT_EQ(image.width, 1260);
    ASSERT_EQ(image.height, 880);
    host::ViewSurface& surface = *view().surface;
    long red = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const ASUns32 argb = image.pixels[static_cast<size_t>(y) * 1260 + static_cast<size_t>(x)];
            const host::Rgb decoded{static_cast<std::uint8_t>(argb >> 16),
                                    static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb)};
            ASSERT_EQ(argb >> 24, 0xFFu) << "opaque at " << x << ", " << y;
            ASSERT_EQ(decoded, surface.pixel(x, y)) << "at " << x << ", " << y;
            red += kalvet_test::isPureRed(decoded) ? 1 : 0;
        }
    EXPECT_GT(red, 1000) << "the outlines are in the file";
}

} // namespace
