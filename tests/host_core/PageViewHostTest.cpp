// The host's page views through its own operations: the did-draw notification, repaint of invalidated
// views only, outlines in the view's colour, and the surface lent only while a view is drawn.
#include "host/core/Host.h"
#include "host/core/HostOperations.h"
#include "host/core/PageBoxes.h"
#include "host/core/PageViews.h"
#include "host/memory/MemoryDocument.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Heard {
    std::vector<std::pair<AVPageView, void*>> calls;
    void* lent = nullptr;
};

Heard gFirst, gSecond;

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
    EXPECT_EQ(hostApp.repaintInvalidated(), 2) << "new views need drawing";
    ASSERT_EQ(gFirst.calls.size(), 2u);
    ASSERT_EQ(gSecond.calls.size(), 2u) << "the other notification is not sent";
    EXPECT_EQ(gFirst.calls[1].first, reinterpret_cast<AVPageView>(&b->pageView));
    EXPECT_EQ(gFirst.calls[1].second, &data);
    EXPECT_NE(gFirst.lent, nullptr) << "the surface is lent while the view is drawn";
    EXPECT_EQ(b->pageView.surface->contextsOut(), 0);
    EXPECT_EQ(lendOutsideADraw(reinterpret_cast<AVPageView>(&a->pageView)), nullptr);

    EXPECT_EQ(hostApp.repaintInvalidated(), 0);
    host::ops::AVPageViewInvalidateRect(reinterpret_cast<AVPageView>(&a->pageView), nullptr);
    EXPECT_EQ(hostApp.repaintInvalidated(), 1);
    EXPECT_EQ(gFirst.calls.back().first, reinterpret_cast<AVPageView>(&a->pageView));
}

TEST(PageViewHost, OutlineIsDrawnInsideTheRectangleInTheViewsColour) {
    host::Host hostApp;
    host::HostWindow* window = hostApp.openDocument(onePage(), "a");
    hostApp.drawWindow(window);
    AVPageView view = reinterpret_cast<AVPageView>(&window->pageView);
    PDColorValueRec gray = {PDDeviceGray, {fixedOne / 2, 0, 0, 0}};
    host::ops::AVPageViewSetColor(view, &gray);
    const AVDevRect rect = {100, 100, 120, 130};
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
    EXPECT_THROW(host::ops::AVPageViewDrawRectOutline(view, &rect, 1, dashes, 2), host::HostException);
    PDColorValueRec cmyk = {2, {0, 0, 0, 0}};
    EXPECT_THROW(host::ops::AVPageViewSetColor(view, &cmyk), host::HostException);
}

} // namespace

namespace {

// A document that notes which pages' rotation the host read: the host reads a page's geometry (its
// crop box and /Rotate) to place it in a view.
class NotingDocument : public host::MemoryDocument {
  public:
    std::set<int> read;
    int pageRotation(int index) override {
        read.insert(index);
        return MemoryDocument::pageRotation(index);
    }
};

// Where the layout puts pages `first` to `last` when every page's geometry is read from `document`.
std::vector<host::PagePlace> placesWithEveryPageRead(NotingDocument& document, const host::ViewState& state) {
    std::vector<host::PageGeometry> geometry(static_cast<size_t>(document.pageCount()));
    for (int i = 0; i < document.pageCount(); ++i) {
        const ASFixedRect crop = host::resolvePageBox(document, i, "CropBox").rect;
        geometry[static_cast<size_t>(i)] = {crop.left / 65536.0, crop.bottom / 65536.0, crop.right / 65536.0,
                                            crop.top / 65536.0, document.MemoryDocument::pageRotation(i)};
    }
    return host::layoutPages(geometry, state);
}

TEST(PageViewHost, AContinuousViewReadsOnlyThePagesItShowsAndPlacesThemAsTheyAre) {
    auto owned = std::make_unique<NotingDocument>();
    NotingDocument& document = *owned;
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        host::MemoryDocument::Object* page = document.addPage();
        // Some pages near the top and far down are twice as tall, or turned, as the first page.
        if (i == 1 || i == 60001)
            host::MemoryDocument::put(page, "MediaBox", document.newRect(0, 0, 612, 1584));
        if (i == 2 || i == 60002)
            host::MemoryDocument::put(page, "Rotate", document.newInteger(90));
    }
    host::Host hostApp;
    host::HostWindow* window = hostApp.openDocument(std::move(owned), "long.pdf");
    host::HostPageView& view = window->pageView;
    view.state.layout = host::PageLayout::continuous;
    view.state.zoom = 0.25;
    view.state.width = 600;
    view.state.height = 700;

    struct Screen {
        const char* label;
        int scrollToPage; // scrolled so that this page's top is at the window's top
    } screens[] = {{"the first screen", 0}, {"a screen far down", 60000}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.label);
        document.read.clear();
        view.state.scrollY = static_cast<int>(
            view.places.empty() ? 0 : view.places[static_cast<size_t>(screen.scrollToPage)].top);
        hostApp.drawWindow(window);
        int first = 0, last = -1;
        host::visiblePages(view, first, last);
        ASSERT_LE(first, last);
        EXPECT_EQ(first, screen.scrollToPage);
        EXPECT_LT(last - first, 10);
        // Only the pages on the screen were read (and, for a new view, the first page, whose size the
        // pages not yet read are taken to have).
        for (int page : document.read)
            EXPECT_TRUE(page == 0 || (page >= first && page <= last)) << "page " << page << " was read";
        EXPECT_LE(document.read.size(), static_cast<size_t>(last - first + 2));
        if (screen.scrollToPage == 0) {
            // Nothing above the first screen is estimated: its pages sit where a full read puts them.
            const std::vector<host::PagePlace> exact = placesWithEveryPageRead(document, view.state);
            for (int page = first; page <= last; ++page) {
                const host::PagePlace& shown = view.places[static_cast<size_t>(page)];
                const host::PagePlace& full = exact[static_cast<size_t>(page)];
                EXPECT_EQ(shown.top, full.top) << "page " << page;
                EXPECT_EQ(shown.left, full.left) << "page " << page;
                EXPECT_EQ(shown.height, full.height) << "page " << page;
                EXPECT_EQ(shown.width, full.width) << "page " << page;
            }
        } else {
            // Far down, the pages on the screen have their own sizes: the tall one and the turned one.
            EXPECT_EQ(view.places[60001].height, 1584 * 0.25);
            EXPECT_EQ(view.places[60002].width, 792 * 0.25);
        }
    }
}

TEST(PageViewHost, ABoxThePlugInSetsIsShownAtTheNextDraw) {
    host::Host hostApp;
    host::HostWindow* window = hostApp.openDocument(onePage(), "a");
    hostApp.drawWindow(window);
    EXPECT_EQ(window->pageView.places.at(0).height, 792);
    PDDoc doc = reinterpret_cast<PDDoc>(window->document);
    PDPage page = host::ops::PDDocAcquirePage(doc, 0);
    host::ops::PDPageSetCropBox(page, ASFixedRect{0, 400 * 65536, 300 * 65536, 0});
    host::ops::PDPageRelease(page);
    hostApp.drawWindow(window);
    EXPECT_EQ(window->pageView.places.at(0).height, 400);
    EXPECT_EQ(window->pageView.places.at(0).width, 300);
}

} // namespace
