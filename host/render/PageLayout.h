// Where a page view puts its pages: the layout of the pages in the view, and the one transform from a
// page's PDF user space to the view's device pixels. Plain geometry, free of any platform.
#pragma once

#include "sdk/ASTypes.h"

#include <vector>

namespace host {

enum class PageLayout {
    singlePage, // one page at a time
    continuous, // every page, one above the other, scrolled as one column
    facing,     // two pages side by side (0 and 1, 2 and 3, ...), one pair at a time
};

// An affine map: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    void apply(double x, double y, double& outX, double& outY) const {
        outX = a * x + c * y + e;
        outY = b * x + d * y + f;
    }
};

// What the view needs to know of one page: its crop box in PDF user space and its /Rotate.
struct PageGeometry {
    double cropLeft = 0, cropBottom = 0, cropRight = 612, cropTop = 792;
    int rotate = 0; // 0, 90, 180 or 270: clockwise, as PDF has it
    // The page's size as shown, in points: width and height swap at 90 and 270 degrees.
    double shownWidth() const;
    double shownHeight() const;
};

// A view's state, grouped by how long it stays valid: the window's size; the layout and zoom; the scroll
// position and the page it shows.
struct ViewState {
    int width = 800;  // device pixels
    int height = 600; // device pixels
    PageLayout layout = PageLayout::singlePage;
    double zoom = 1.0; // device pixels per point
    int scrollX = 0;   // device pixels the view is scrolled right and down from the layout's origin
    int scrollY = 0;
    int shownPage = 0; // the page single-page and facing layouts show (for facing, its pair)
};

// One page placed in the layout: its top-left corner in layout pixels (before scrolling) and its size.
struct PagePlace {
    int index = 0;
    double left = 0, top = 0, width = 0, height = 0;
};

// Blank space around and between pages, in device pixels.
constexpr double kPageGap = 8;

// The pages the view lays out, in page order, for `pages` (one geometry per page of the document).
// Single page and facing lay out only the shown page or pair; continuous lays out every page.
std::vector<PagePlace> layoutPages(const std::vector<PageGeometry>& pages, const ViewState& view);

// The transform from page `geometry`'s user space to the view's device space, for the page placed at
// `place`: see PageLayout.cpp for the four steps.
Affine pageToDevice(const PageGeometry& geometry, const PagePlace& place, const ViewState& view);

// A page-space rectangle or point in device pixels, rounded to the nearest pixel. The rectangle is
// normalised (left <= right, top <= bottom; right and bottom are exclusive edges).
AVDevRect rectToDevice(const Affine& toDevice, const ASFixedRect& rect);
void pointToDevice(const Affine& toDevice, const ASFixedPoint& point, AVDevCoord& x, AVDevCoord& y);

// The place's rectangle in device pixels.
AVDevRect placeToDevice(const PagePlace& place, const ViewState& view);

} // namespace host
