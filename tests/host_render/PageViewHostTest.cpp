// The host's page views through its own operations: the did-draw notification, repaint of invalidated
// views only, outlines in the view's colour, and the surface lent only while a view is drawn.
#include "host/core/Host.h"
#include "host/core/HostOperations.h"
#include "host/memory/MemoryDocument.h"

#include <gtest/gtest.h>

namespace {

// Records each (view, data) pair a did-draw callback receives. For the first callback it also
// records the surface the host lent during that call.
struct Heard {
    std::vector<std::pair<AVPageView, void*>> calls;
    void* lent = nullptr;
};

// These are globals because the callbacks are plain function pointers that receive only the view
// and the data. They are shared by both tests, but only the first test registers callbacks.
Heard gFirst, gSecond;

// Acquires and then releases the platform surface inside the draw. lent then shows whether the
// host lends a surface while drawing. Because the surface is released again, the count checked at
// the contextsOut line returns to zero.
void ACCB1 first(AVPageView view, void* data) {
    gFirst.calls.emplace_back(view, data);
#if defined(KALVET_PLATFORM_WIN)
    gFirst.lent = host::ops::AVPageViewAcquireMachinePort(view);
    host::ops::AVPageViewReleaseMachinePort(view, gFirst.lent);
#else
    gFirst.lent = host::ops::AVPageViewAcquireCGContext(view, nullptr);
    host::ops::AVPageViewReleaseCGContext(view, nullptr, gFirst.lent);
#endif
}

void ACCB1 second(AVPageView view, void* data) {
    gSecond.calls.emplace_back(view, data);
}

// The same acquire, made outside any draw. The test expects it to give nullptr.
void* lendOutsideADraw(AVPageView view) {
#if defined(KALVET_PLATFORM_WIN)
    return host::ops::AVPageViewAcquireMachinePort(view);
#else
    return host::ops::AVPageViewAcquireCGContext(view, nullptr);
#endif
}

std::unique_ptr<host::MemoryDocument> onePage() {
    auto doc = std::make_unique<host::MemoryDocument>();
    doc->addPage();
    return doc;
}

// Registers two did-draw callbacks plus one under another selector (14). Only the did-draw ones
// are expected to run, each once per view that is drawn.
TEST(PageViewHost, DidDrawReachesEveryRegistrationAndOnlyInvalidatedViewsRepaint) {
    host::Host hostApp;
    int data = 0;
    hostApp.notifications().push_back(
        {AVPageViewDidDrawNSEL, nullptr, reinterpret_cast<void*>(&first), &data});
    hostApp.notifications().push_back(
        {AVPageViewDidDrawNSEL, nullptr, reinterpret_cast<void*>(&second), nullptr});
    hostApp.notifications().push_back({14, nullptr, reinterpret_cast<void*>(&second), nullptr});
    host::HostWindow* a = hostApp.openDocument(onePage(), "a");
    host::HostWindow* b = hostApp.openDocument(onePage(), "b");
    // Both new views count as invalid, so the first repaint draws two. Each did-draw callback is
    // called twice, and the second call is for b, the view opened second.
    EXPECT_EQ(hostApp.repaintInvalidated(), 2) << "new views need drawing";
    ASSERT_EQ(gFirst.calls.size(), 2u);
    ASSERT_EQ(gSecond.calls.size(), 2u) << "the other notification is not sent";
    EXPECT_EQ(gFirst.calls[1].first, reinterpret_cast<AVPageView>(&b->pageView));
    EXPECT_EQ(gFirst.calls[1].second, &data);
    EXPECT_NE(gFirst.lent, nullptr) << "the surface is lent while the view is drawn";
    EXPECT_EQ(b->pageView.surface->contextsOut(), 0);
    EXPECT_EQ(lendOutsideADraw(reinterpret_cast<AVPageView>(&a->pageView)), nullptr);

    // After a repaint nothing is left to draw. Invalidating a (with a null rectangle) marks only
    // a, so the next repaint draws one view, and the last did-draw call names a.
    EXPECT_EQ(hostApp.repaintInvalidated(), 0);
    host::ops::AVPageViewInvalidateRect(reinterpret_cast<AVPageView>(&a->pageView), nullptr);
    EXPECT_EQ(hostApp.repaintInvalidated(), 1);
    EXPECT_EQ(gFirst.calls.back().first, reinterpret_cast<AVPageView>(&a->pageView));
}

TEST(PageViewHost, OutlineIsDrawnInsideTheRectangleInTheViewsColour) {
    host::Host hostApp;
    host::HostWindow* window = hostApp.openDocument(onePage(), "a");
    // Draws the window once first so the view has a surface to set colours on and draw into.
    hostApp.drawWindow(window);
    AVPageView view = reinterpret_cast<AVPageView>(&window->pageView);
    // Half of fixedOne in DeviceGray is expected to come out as 128 in each RGB channel.
    PDColorValueRec gray = {PDDeviceGray, {fixedOne / 2, 0, 0, 0}};
    host::ops::AVPageViewSetColor(view, &gray);
    const AVDevRect rect = {100, 100, 120, 130};
    // A 3-pixel outline of the rectangle x 100..120, y 100..130. The left edge is painted on x 100
    // to 102 and x 103 is not. The right and bottom edges are painted on x 119 and y 129, since
    // 120 and 130 lie outside.
    host::ops::AVPageViewDrawRectOutline(view, &rect, 3, nullptr, 0);
    host::ViewSurface& surface = *window->pageView.surface;
    const host::Rgb mid{128, 128, 128};
    EXPECT_EQ(surface.pixel(100, 100), mid);
    EXPECT_EQ(surface.pixel(102, 115), mid) << "three pixels wide";
    EXPECT_EQ(surface.pixel(119, 129), mid) << "right and bottom are exclusive";
    EXPECT_FALSE(surface.pixel(103, 115) == mid);
    EXPECT_FALSE(surface.pixel(120, 115) == mid);
    EXPECT_FALSE(surface.pixel(110, 130) == mid);
    ASFixed dashes[2] = {fixedOne, fixedOne};
    // Dashed outlines are rejected with HostException.
    EXPECT_THROW(host::ops::AVPageViewDrawRectOutline(view, &rect, 1, dashes, 2), host::HostException);
    // A colour-space value other than PDDeviceGray is rejected by AVPageViewSetColor with
    // HostException.
    PDColorValueRec cmyk = {2, {0, 0, 0, 0}};
    EXPECT_THROW(host::ops::AVPageViewSetColor(view, &cmyk), host::HostException);
}

} // namespace
