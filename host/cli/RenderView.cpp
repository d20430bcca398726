// The page view of kalvet-host render: fitted to the pages it shows, its legend, and the pages it shows
// as the report names them.
#include "RenderView.h"

#include "BoxTable.h"
#include "host/parse/PageRange.h"

#include "host/core/BoxOutlines.h"
#include "host/core/PageBoxes.h"
#include "host/core/PageViews.h"
#include "host/core/Translation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cli {

using namespace host;

namespace {

// The extent of `places` in layout pixels.
struct Extent {
    double left = 0, top = 0, right = 0, bottom = 0;
};

Extent extentOf(const std::vector<PagePlace>& places, size_t first, size_t last) {
    Extent extent{places[first].left, places[first].top, 0, 0};
    for (size_t i = first; i <= last; ++i) {
        extent.left = std::min(extent.left, places[i].left);
        extent.top = std::min(extent.top, places[i].top);
        extent.right = std::max(extent.right, places[i].left + places[i].width);
        extent.bottom = std::max(extent.bottom, places[i].top + places[i].height);
    }
    return extent;
}

// At most this many sizes of one box in the legend; more are "...".
constexpr size_t kLegendSizes = 3;

// The legend of the boxes outlined on pages `first` to `last` (from 0): a line for each box one of them
// gives, in the order of kBoxColours, with its width and height as the page is seen (swapped on a page
// turned by a quarter) in `units`. Where the pages give a box in different sizes, each size is listed
// once, in page order. The box's name is padded so that the sizes line up.
BoxLegend boxLegendOf(DocumentBackend& document, int first, int last, const SizeUnits& units, double zoom) {
    BoxLegend legend;
    legend.scale = boxLegendScale(zoom);
    for (int box = 0; box < 5; ++box) {
        const char* name = kBoxColours[box].box;
        std::vector<std::string> sizes;
        for (int page = first; page <= last; ++page) {
            try {
                if (!pageGivesBox(document, page, name))
                    continue;
                const ASFixedRect rect = resolvePageBox(document, page, name).rect;
                double width = doubleFromFixed(rect.right) - doubleFromFixed(rect.left);
                double height = doubleFromFixed(rect.top) - doubleFromFixed(rect.bottom);
                const int rotate = document.pageRotation(page);
                if (rotate % 90 == 0 && rotate / 90 % 2 != 0)
                    std::swap(width, height);
                const std::string size =
                    sizeText(width, units) + " x " + sizeText(height, units) + " " + units.name;
                if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
                    sizes.push_back(size);
            } catch (const std::exception&) {
                // A box that cannot be read is not outlined either; boxes and check name it.
            }
        }
        if (sizes.empty())
            continue;
        std::string text = name;
        text.resize(9, ' ');
        for (size_t i = 0; i < sizes.size() && i <= kLegendSizes; ++i)
            text += (i > 0 ? " / " : "") + (i < kLegendSizes ? sizes[i] : std::string("..."));
        legend.lines.push_back(BoxLegendLine{box, text});
    }
    return legend;
}

} // namespace

void fitPages(HostPageView& view, int first, int last) {
    view.state.layout = PageLayout::continuous;
    view.state.width = 16; // lay out as narrow as can be, then size to what the pages need
    readPageGeometry(view, first, last);
    layOutView(view);
    const Extent extent = extentOf(view.places, static_cast<size_t>(first), static_cast<size_t>(last));
    view.state.scrollX = static_cast<int>(extent.left - kPageGap);
    view.state.scrollY = static_cast<int>(extent.top - kPageGap);
    view.state.width = static_cast<int>(std::ceil(extent.right - extent.left + 2 * kPageGap));
    view.state.height = static_cast<int>(std::ceil(extent.bottom - extent.top + 2 * kPageGap));
    view.laidOut = false;
}

void fitWindow(HostPageView& view) {
    const int defaultHeight = view.state.height;
    view.state.width = 16;
    if (view.state.layout != PageLayout::continuous)
        view.state.height = 16;
    layOutView(view);
    if (!view.places.empty()) {
        const Extent extent = extentOf(view.places, 0, view.places.size() - 1);
        double width = extent.right + kPageGap;
        if (view.state.layout == PageLayout::facing) {
            // The spine sits in the window's middle: as much room on its right as on its left.
            const PagePlace& left = view.places.front();
            const double spine = left.left + left.width + kPageGap / 2;
            width = 2 * std::max(spine, extent.right + kPageGap - spine);
        }
        view.state.width = static_cast<int>(std::ceil(width));
        if (view.state.layout == PageLayout::continuous) {
            // In device pixels, as the pages are drawn: the next page starts one gap further down, on the
            // row just below the window.
            int bottom = 0;
            for (const PagePlace& place : view.places) {
                const AVDevRect rect = placeToDevice(place, view.state);
                if (rect.top < defaultHeight && rect.bottom > 0)
                    bottom = std::max(bottom, rect.bottom);
            }
            view.state.height = bottom > 0 ? bottom + static_cast<int>(kPageGap) : defaultHeight;
        } else {
            view.state.height = static_cast<int>(std::ceil(extent.bottom + kPageGap));
        }
    }
    // Placed again for the window's size from the geometry just read, without reading every page again.
    view.places = layoutPages(view.geometry, view.state);
}

void addBoxLegend(HostPageView& view, DocumentBackend& document, const SizeUnits& units, bool grow) {
    int first = 0, last = -1;
    visiblePages(view, first, last);
    view.boxLegend = boxLegendOf(document, first, last, units, view.state.zoom);
    view.legendRows = view.boxLegend.height();
    if (grow) {
        view.state.height += view.legendRows;
        view.state.width = std::max(view.state.width, view.boxLegend.width());
        return;
    }
    // The strip keeps the height of the legend of every page the whole window would show; the pages
    // above it have no more boxes, and maybe fewer.
    view.legendRows = std::min(view.legendRows, view.state.height);
    view.laidOut = false;
    visiblePages(view, first, last);
    view.boxLegend = boxLegendOf(document, first, last, units, view.state.zoom);
}

// Whether a page from `first` to `last` has a TrimBox of its own, which the plug-in outlines when its
// setting is on.
bool showsOwnTrimBox(DocumentBackend& document, int first, int last) {
    for (int page = first; page <= last; ++page) {
        try {
            if (document.findBox(page, "TrimBox").source == BoxEntry::Source::own)
                return true;
        } catch (const std::exception&) {
            // A page that cannot be read has no outline to miss.
        }
    }
    return false;
}

std::string shownPagesText(HostPageView& view, int first, int last, int pageCount) {
    const int rows = view.state.height - (view.outlinesBoxes ? view.legendRows : 0);
    std::vector<int> whole, partly;
    for (int page = first; page <= last; ++page) {
        const AVDevRect area = pageArea(view, page);
        const bool isWhole =
            area.left >= 0 && area.top >= 0 && area.right <= view.state.width && area.bottom <= rows;
        (isWhole ? whole : partly).push_back(page);
    }
    const std::string count = std::to_string(pageCount);
    std::string text;
    if (whole.empty())
        text = partly.empty() ? translated("no page visible") : translated("no page whole");
    else if (whole.size() == 1)
        text = formatted(translated("page {1} of {2}"), {std::to_string(whole.front() + 1), count});
    else if (whole.back() - whole.front() + 1 == static_cast<int>(whole.size()))
        text = formatted(translated("pages {1} to {2} of {3}"),
                         {std::to_string(whole.front() + 1), std::to_string(whole.back() + 1), count});
    else
        text = formatted(translated("{1} of {2}"), {pagesText(whole), count});
    if (!partly.empty())
        text += formatted(translatedPlural("; page {1} only in part", "; pages {1} only in part",
                                           static_cast<long>(partly.size())),
                          {rangesText(partly)});
    return text;
}

} // namespace cli
