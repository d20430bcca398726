// The host's page layout and its one device transform, worked out by hand for each /Rotate.
#include "host/render/PageLayout.h"

#include <gtest/gtest.h>

namespace {

using host::Affine;
using host::PageGeometry;
using host::PagePlace;
using host::ViewState;

TEST(DeviceTransform, CropOriginRotationZoomAndPlace) {
    // A crop box [100 200 400 600] (300 x 400 points) placed at (10, 20), zoom 2, scrolled by (4, 6).
    ViewState view;
    view.zoom = 2;
    view.scrollX = 4;
    view.scrollY = 6;
    const PagePlace place{0, 10, 20, 0, 0};
    struct Case {
        int rotate;
        double x, y;             // page space
        double deviceX, deviceY; // expected
    };
    const double ox = 10 - 4, oy = 20 - 6;
    for (const Case& c : {
             // Unrotated: the crop box's top-left corner is the place's corner; y turns downward.
             Case{0, 100, 600, ox, oy},
             Case{0, 400, 200, ox + 600, oy + 800},
             Case{0, 150, 500, ox + 100, oy + 200},
             // 90 clockwise: the page's lower-left corner goes to the top left; its left edge runs along the
             // top.
             Case{90, 100, 200, ox, oy},
             Case{90, 100, 600, ox + 800, oy},
             Case{90, 400, 200, ox, oy + 600},
             // 180: the top-right corner comes to the top left.
             Case{180, 400, 200, ox, oy},
             Case{180, 100, 600, ox + 600, oy + 800},
             // 270 clockwise: the page's top-right corner comes to the top left.
             Case{270, 400, 600, ox, oy},
             Case{270, 100, 200, ox + 800, oy + 600},
             Case{270, 100, 600, ox, oy + 600},
         }) {
        PageGeometry page;
        page.cropLeft = 100;
        page.cropBottom = 200;
        page.cropRight = 400;
        page.cropTop = 600;
        page.rotate = c.rotate;
        const Affine t = host::pageToDevice(page, place, view);
        double x = 0, y = 0;
        t.apply(c.x, c.y, x, y);
        EXPECT_DOUBLE_EQ(x, c.deviceX) << c.rotate << ": (" << c.x << ", " << c.y << ")";
        EXPECT_DOUBLE_EQ(y, c.deviceY) << c.rotate << ": (" << c.x << ", " << c.y << ")";
    }
}

TEST(PageLayout, SingleFacingAndContinuous) {
    std::vector<PageGeometry> pages(5);
    pages[3].rotate = 90; // 792 x 612 as shown
    ViewState view;
    view.width = 2000;
    view.height = 1000;

    view.layout = host::PageLayout::singlePage;
    view.shownPage = 3;
    std::vector<PagePlace> places = host::layoutPages(pages, view);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].index, 3);
    EXPECT_DOUBLE_EQ(places[0].width, 792);
    EXPECT_DOUBLE_EQ(places[0].left, (2000 - 792) / 2.0) << "centred";

    view.layout = host::PageLayout::facing;
    view.shownPage = 3;
    places = host::layoutPages(pages, view);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].index, 2);
    EXPECT_EQ(places[1].index, 3);
    EXPECT_DOUBLE_EQ(places[0].left + places[0].width + host::kPageGap, places[1].left)
        << "meet at the spine";
    view.shownPage = 4;
    EXPECT_EQ(host::layoutPages(pages, view).size(), 1u) << "the last page alone";

    view.layout = host::PageLayout::continuous;
    view.zoom = 0.5;
    places = host::layoutPages(pages, view);
    ASSERT_EQ(places.size(), 5u);
    for (size_t i = 1; i < places.size(); ++i)
        EXPECT_DOUBLE_EQ(places[i].top, places[i - 1].top + places[i - 1].height + host::kPageGap);
    EXPECT_DOUBLE_EQ(places[3].height, 306);
}

TEST(DeviceRect, NormalisedAndRounded) {
    const Affine flip{1, 0, 0, -1, 0.4, 100.6};
    // left 10 top 50 right 20.5 bottom 30 in page space.
    const AVDevRect r =
        host::rectToDevice(flip, ASFixedRect{10 << 16, 50 << 16, (20 << 16) + 0x8000, 30 << 16});
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 21);
    EXPECT_EQ(r.top, 51);
    EXPECT_EQ(r.bottom, 71);
}

} // namespace
