// The overlay over real pages rendered by MuPDF: the shipped plug-in loaded by the host, real PDF files.
#include "OverlaySupport.h"
#include "host/pdf/PdfDocument.h"
#include "tests/display/ReferenceLabel.h"
#include "tests/support/LoadedKalvet.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using kalvet_test::checkOutline;
using kalvet_test::fixedRect;

namespace {

// Each test calls start once and then draw; draw changes only the view state and repaints, so one
// loaded plug-in serves every case of a test.
class OverlayPdf : public testing::Test {
  protected:
    void start(const char* file, int units, const char* language = "ENU") {
        // The setting is written before the plug-in loads because the plug-in reads it when it
        // starts.
        kalvet_test::writeShowTrimBox("1");
        host::HostSettings settings = host::defaultHostSettings();
        // `units` goes into the page-units preference; the A4 test passes 2, and its label is
        // checked as "210 x 297".
        settings.preferences[avpPageUnits] = units;
        settings.language = language;
        kalvet = std::make_unique<kalvet_test::LoadedKalvet>(settings, kalvet_test::pluginPath());
        ASSERT_TRUE(kalvet->loaded()) << kalvet->loadError();
        const std::string path = kalvet_test::fixture(file);
        window = kalvet->host.openDocument(host::openPdfDocument(path), path);
    }

    host::HostPageView& view() { return window->pageView; }

    void draw(host::PageLayout layout, int shownPage, int width = 1800, int height = 1000) {
        view().state.layout = layout;
        view().state.shownPage = shownPage;
        view().state.width = width;
        view().state.height = height;
        kalvet->host.drawWindow(window);
        // Any exception the host caught while drawing fails the test, with the first one's
        // message.
        ASSERT_TRUE(kalvet->host.caughtExceptions().empty()) << kalvet->host.caughtExceptions()[0].message;
    }

    std::unique_ptr<kalvet_test::LoadedKalvet> kalvet;
    host::HostWindow* window = nullptr;
};

// An A4 TrimBox on the whole page puts the label at the page's lower-left corner, just inside the page:
// the pixels there are exactly those of "210 x 297" drawn in red with its baseline 4 pixels above and
// 4 pixels right of the corner.
TEST_F(OverlayPdf, A4LabelIsReadBackWhereItBelongs) {
    start("overlay-pages.pdf", 2);
    draw(host::PageLayout::singlePage, 0);
    ASFixedRect a4 = fixedRect(0, 0, 595.276, 841.89);
    // Here the TrimBox covers the whole A4 page, so the outline lies on the page's own edges.
    AVDevRect box = kalvet_test::deviceRect(view(), 0, a4);
    EXPECT_EQ(checkOutline(*view().surface, box), "");
    AVDevCoord x = 0, y = 0;
    // The page's own content, a grey rectangle at 50 50 100 80, is rendered under the overlay.
    kalvet_test::devicePoint(view(), 0, 100 * fixedOne, 90 * fixedOne, x, y);
    const host::Rgb grey = view().surface->pixel(x, y);
    // Equal channels in a middle band tell the rendered grey apart from both the white page and
    // the red overlay.
    EXPECT_TRUE(grey.r == grey.g && grey.g == grey.b && grey.r > 100 && grey.r < 160) << int(grey.r);
    // The label is measured from the page's origin, its lower-left corner.
    kalvet_test::devicePoint(view(), 0, 0, 0, x, y);
    EXPECT_EQ(kalvet_test::compareWithReferenceLabel(*view().surface, x, y, "210 x 297"), "");
    EXPECT_NE(kalvet_test::compareWithReferenceLabel(*view().surface, x, y, "210 x 298"), "")
        << "the comparison tells labels apart";
}

TEST_F(OverlayPdf, RotatedPageFacingPagesAndZeroWidthBox) {
    start("overlay-pages.pdf", 1);
    struct Case {
        const char* what;
        host::PageLayout layout;
        int shown;
    };
    // Each case shows a different page first, so pages 1, 2 and 3 are each drawn at least once,
    // alone or beside a neighbour.
    for (const Case& c : {Case{"rotated page alone", host::PageLayout::singlePage, 1},
                          Case{"facing: rotated and zero width", host::PageLayout::facing, 1},
                          Case{"facing: zero width and Letter", host::PageLayout::facing, 3}}) {
        SCOPED_TRACE(c.what);
        draw(c.layout, c.shown);
        int first = 0, last = -1;
        host::visiblePages(view(), first, last);
        for (int page = first; page <= last; ++page) {
            SCOPED_TRACE(page);
            if (page == 1) {
                AVDevRect rect = kalvet_test::deviceRect(view(), 1, fixedRect(20, 30, 500, 800));
                // On the rotated page a box 480 points wide and 770 high must come out wider than
                // tall on screen.
                EXPECT_GT(rect.right - rect.left, rect.bottom - rect.top);
                EXPECT_EQ(checkOutline(*view().surface, rect), "");
            } else if (page == 2) {
                AVDevRect rect = kalvet_test::deviceRect(view(), 2, fixedRect(300, 100, 300, 700));
                // The box has no width, so its device rectangle is widened to one pixel column,
                // the line the outline must draw.
                rect.right = rect.left + 1;
                EXPECT_EQ(checkOutline(*view().surface, rect), "");
            } else if (page == 3) {
                EXPECT_EQ(checkOutline(*view().surface,
                                       kalvet_test::deviceRect(view(), 3, fixedRect(44, 54, 656, 846))),
                          "");
            }
        }
    }
}

TEST_F(OverlayPdf, InheritedTrimBoxGetsNoOutlineInAContinuousView) {
    start("mixed.pdf", 0);
    // A height of 7 x 810 pixels makes room for all seven pages in one continuous view, which the
    // asserts on first and last then require.
    draw(host::PageLayout::continuous, 0, 700, 7 * 810);
    int first = 0, last = -1;
    host::visiblePages(view(), first, last);
    ASSERT_EQ(first, 0);
    ASSERT_EQ(last, 6);
    host::ViewSurface& surface = *view().surface;
    // Listed in the same order as ownPages: the box at index i belongs to page ownPages[i].
    const ASFixedRect own[] = {fixedRect(20, 30, 592, 762), fixedRect(40, 30, 560, 770),
                               fixedRect(30, 40, 580, 750), fixedRect(15, 25, 597.5, 767)};
    const int ownPages[] = {0, 2, 5, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(checkOutline(surface, kalvet_test::deviceRect(view(), ownPages[i], own[i])), "")
            << ownPages[i];
    // The remaining pages must show no red anywhere in their place, outline and label alike.
    for (int page : {1, 3, 4}) {
        // places is indexed here by page number.
        const host::PagePlace& place = view().places[static_cast<size_t>(page)];
        EXPECT_TRUE(kalvet_test::pixelsWhere(surface, host::placeToDevice(place, view().state),
                                             kalvet_test::isReddish)
                        .empty())
            << page;
    }
}

} // namespace
