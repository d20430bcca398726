#include "PageLayout.h"

#include <algorithm>
#include <cmath>

namespace host {

double PageGeometry::shownWidth() const {
    return rotate % 180 == 0 ? cropRight - cropLeft : cropTop - cropBottom;
}

double PageGeometry::shownHeight() const {
    return rotate % 180 == 0 ? cropTop - cropBottom : cropRight - cropLeft;
}

namespace {

PagePlace placeAt(int index, const PageGeometry& page, double zoom, double left, double top) {
    return PagePlace{index, left, top, page.shownWidth() * zoom, page.shownHeight() * zoom};
}

} // namespace

std::vector<PagePlace> layoutPages(const std::vector<PageGeometry>& pages, const ViewState& view) {
    std::vector<PagePlace> places;
    const int count = static_cast<int>(pages.size());
    if (count == 0)
        return places;
    const double zoom = view.zoom;
    const int shown = std::clamp(view.shownPage, 0, count - 1);
    switch (view.layout) {
    case PageLayout::singlePage: {
        const PageGeometry& page = pages[static_cast<size_t>(shown)];
        // Centred across the window when it is narrower than the window.
        double left = std::max(kPageGap, (view.width - page.shownWidth() * zoom) / 2);
        places.push_back(placeAt(shown, page, zoom, left, kPageGap));
        break;
    }
    case PageLayout::continuous: {
        double widest = 0;
        for (const PageGeometry& page : pages)
            widest = std::max(widest, page.shownWidth() * zoom);
        double column = std::max(widest + 2 * kPageGap, static_cast<double>(view.width));
        double top = kPageGap;
        for (int i = 0; i < count; ++i) {
            const PageGeometry& page = pages[static_cast<size_t>(i)];
            places.push_back(placeAt(i, page, zoom, (column - page.shownWidth() * zoom) / 2, top));
            top += page.shownHeight() * zoom + kPageGap;
        }
        break;
    }
    case PageLayout::facing: {
        // The left page ends at the spine, the right page starts there; the spine is the window's
        // middle, or further right when the left page is wider than half the window.
        const int leftIndex = shown - shown % 2;
        const PageGeometry& leftPage = pages[static_cast<size_t>(leftIndex)];
        double leftWidth = leftPage.shownWidth() * zoom;
        double spine = std::max(view.width / 2.0, leftWidth + kPageGap + kPageGap / 2);
        places.push_back(placeAt(leftIndex, leftPage, zoom, spine - kPageGap / 2 - leftWidth, kPageGap));
        if (leftIndex + 1 < count)
            places.push_back(placeAt(leftIndex + 1, pages[static_cast<size_t>(leftIndex + 1)], zoom,
                                     spine + kPageGap / 2, kPageGap));
        break;
    }
    }
    return places;
}

// Page space to device space, in four steps:
//   1. Crop box origin: move the crop box's lower-left corner to (0, 0); what lies outside the crop box
//      is not shown.
//   2. /Rotate: turn the page clockwise by its rotation and flip y, so that the shown page's top-left
//      corner is (0, 0) and y points down. With w, h the crop box's width and height:
//         0:   (x, y) -> (x,     h - y)        90:  (x, y) -> (y,     x)
//         180: (x, y) -> (w - x, y)            270: (x, y) -> (h - y, w - x)
//   3. Zoom: points to device pixels.
//   4. The page's place: add the page's top-left corner in the layout, less the scroll position.
Affine pageToDevice(const PageGeometry& geometry, const PagePlace& place, const ViewState& view) {
    const double w = geometry.cropRight - geometry.cropLeft;
    const double h = geometry.cropTop - geometry.cropBottom;
    // Step 2 as a map of the crop-relative point (x, y): X = a x + c y + e, Y = b x + d y + f.
    Affine shown;
    switch (geometry.rotate) {
    case 90:
        shown = Affine{0, 1, 1, 0, 0, 0};
        break;
    case 180:
        shown = Affine{-1, 0, 0, 1, w, 0};
        break;
    case 270:
        shown = Affine{0, -1, -1, 0, h, w};
        break;
    default:
        shown = Affine{1, 0, 0, -1, 0, h};
        break;
    }
    const double zoom = view.zoom;
    const double originX = place.left - view.scrollX;
    const double originY = place.top - view.scrollY;
    // Step 1 folds into the translation: the crop-relative point is (x - cropLeft, y - cropBottom).
    Affine result;
    result.a = zoom * shown.a;
    result.b = zoom * shown.b;
    result.c = zoom * shown.c;
    result.d = zoom * shown.d;
    result.e = zoom * (shown.e - shown.a * geometry.cropLeft - shown.c * geometry.cropBottom) + originX;
    result.f = zoom * (shown.f - shown.b * geometry.cropLeft - shown.d * geometry.cropBottom) + originY;
    return result;
}

namespace {

AVDevCoord roundToPixel(double value) {
    const double limit = 1e9; // far beyond any view, and well inside AVDevCoord
    return static_cast<AVDevCoord>(std::lround(std::clamp(value, -limit, limit)));
}

double fromFixed(ASFixed value) {
    return value / 65536.0;
}

} // namespace

AVDevRect rectToDevice(const Affine& toDevice, const ASFixedRect& rect) {
    double x0, y0, x1, y1;
    toDevice.apply(fromFixed(rect.left), fromFixed(rect.top), x0, y0);
    toDevice.apply(fromFixed(rect.right), fromFixed(rect.bottom), x1, y1);
    return AVDevRect{roundToPixel(std::min(x0, x1)), roundToPixel(std::min(y0, y1)),
                     roundToPixel(std::max(x0, x1)), roundToPixel(std::max(y0, y1))};
}

void pointToDevice(const Affine& toDevice, const ASFixedPoint& point, AVDevCoord& x, AVDevCoord& y) {
    double dx, dy;
    toDevice.apply(fromFixed(point.h), fromFixed(point.v), dx, dy);
    x = roundToPixel(dx);
    y = roundToPixel(dy);
}

AVDevRect placeToDevice(const PagePlace& place, const ViewState& view) {
    const double left = place.left - view.scrollX;
    const double top = place.top - view.scrollY;
    return AVDevRect{roundToPixel(left), roundToPixel(top), roundToPixel(left + place.width),
                     roundToPixel(top + place.height)};
}

} // namespace host
