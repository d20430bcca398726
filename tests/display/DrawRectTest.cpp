// drawRect of the plug-in's code, bound to a real host and called from the host's drawing of a page
// view: a null colour draws black, and a rectangle of no width or no height on screen still shows, one
// pixel wide or high.
#include "display/PageViewDrawing.h"
#include "host/core/PageViews.h"
#include "host/memory/MemoryDocument.h"
#include "sdk/HostCalls.h"
#include "tests/acro/HostBoundHelpers.h"
#include "tests/display/OverlaySupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Outline {
    ASFixedRect rect;
    const PDColorValueRec* color;
};

// What the drawing procedure outlines on the view's page.
std::vector<Outline> gOutlines;

void ACCB1 drawOutlines(AVPageView pageView, void*) {
    for (const Outline& outline : gOutlines)
        drawRect(pageView, outline.rect, outline.color, 1);
}

class DrawRect : public testing::Test {
  protected:
    void SetUp() override {
        kalvet_test::bindPluginTables(hostApp);
        AVAppRegisterNotification(AVPageViewDidDrawNSEL, gExtensionID, reinterpret_cast<void*>(&drawOutlines),
                                  nullptr);
        auto doc = std::make_unique<host::MemoryDocument>();
        host::MemoryDocument::put(doc->addPage(), "MediaBox", doc->newRect(0, 0, 600, 800));
        window = hostApp.openDocument(std::move(doc), "memory");
        host::ViewState state;
        state.layout = host::PageLayout::singlePage;
        state.shownPage = 0;
        state.width = 1000;
        state.height = 1000;
        window->pageView.state = state;
    }
    void TearDown() override { gOutlines.clear(); }

    // The outline of `rect` drawn alone, as device pixels of the page.
    AVDevRect draw(const ASFixedRect& rect, const PDColorValueRec* color) {
        gOutlines = {Outline{rect, color}};
        hostApp.drawWindow(window);
        EXPECT_TRUE(hostApp.caughtExceptions().empty());
        return kalvet_test::deviceRect(window->pageView, 0, rect);
    }

    host::Host hostApp;
    host::HostWindow* window = nullptr;
};

TEST_F(DrawRect, ANullColourDrawsBlack) {
    const AVDevRect frame = draw(kalvet_test::fixedRect(100, 100, 400, 600), nullptr);
    host::ViewSurface& surface = *window->pageView.surface;
    const host::Rgb black{0, 0, 0};
    for (int x = frame.left; x < frame.right; ++x)
        for (int y : {frame.top, frame.bottom - 1})
            ASSERT_EQ(surface.pixel(x, y), black) << x << ", " << y;
    for (int y = frame.top; y < frame.bottom; ++y)
        for (int x : {frame.left, frame.right - 1})
            ASSERT_EQ(surface.pixel(x, y), black) << x << ", " << y;
    EXPECT_FALSE(surface.pixel(frame.left + 5, frame.top + 5) == black) << "only the outline";
}

TEST_F(DrawRect, NoWidthOrNoHeightOnScreenIsALineOnePixelThick) {
    const PDColorValueRec red = {PDDeviceRGB, {fixedOne, 0, 0, 0}};
    const struct {
        const char* label;
        ASFixedRect rect;
    } cases[] = {{"no width", kalvet_test::fixedRect(300, 100, 300, 700)},
                 {"no height", kalvet_test::fixedRect(100, 400, 500, 400)},
                 {"a point", kalvet_test::fixedRect(250, 250, 250, 250)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AVDevRect frame = draw(c.rect, &red);
        if (frame.right == frame.left)
            frame.right = frame.left + 1;
        if (frame.bottom == frame.top)
            frame.bottom = frame.top + 1;
        EXPECT_EQ(kalvet_test::checkOutline(*window->pageView.surface, frame), "");
    }
}

} // namespace
