#include "PageViews.h"

#include "BoxOutlines.h"
#include "Host.h"
#include "PageBoxes.h"

#include <algorithm>

namespace host {

namespace {

const Rgb kBackground{0x9A, 0x9A, 0x9A}; // the window around the pages
const Rgb kPageEdge{0x40, 0x40, 0x40};   // a one-pixel frame just outside each page
const Rgb kPaper{0xFF, 0xFF, 0xFF};

int normalisedRotation(int rotate) {
    // PDF allows any multiple of 90, negative ones included; anything else counts as 0.
    if (rotate % 90 != 0)
        return 0;
    return ((rotate % 360) + 360) % 360;
}

// Page `index` as the view shows it: cut to its `shownBox` (a box without area gives way to the CropBox,
// as a CropBox without area gives way to the MediaBox) and turned by its /Rotate.
PageGeometry geometryOf(DocumentBackend& document, int index, const char* shownBox) {
    ResolvedBox crop = resolvePageBox(document, index, shownBox);
    if (!hasArea(crop.rect))
        crop = resolvePageBox(document, index, "CropBox");
    PageGeometry geometry;
    geometry.cropLeft = doubleFromFixed(crop.rect.left);
    geometry.cropBottom = doubleFromFixed(crop.rect.bottom);
    geometry.cropRight = doubleFromFixed(crop.rect.right);
    geometry.cropTop = doubleFromFixed(crop.rect.top);
    geometry.rotate = normalisedRotation(document.pageRotation(index));
    return geometry;
}

const PagePlace* placeOf(const HostPageView& view, int index) {
    for (const PagePlace& place : view.places)
        if (place.index == index)
            return &place;
    return nullptr;
}

// The rows of the window that show pages: all but the legend's strip at the bottom.
int pageRows(const HostPageView& view) {
    return view.outlinesBoxes ? std::max(view.state.height - view.legendRows, 0) : view.state.height;
}

bool meetsWindow(const AVDevRect& rect, const HostPageView& view) {
    return rect.right > 0 && rect.bottom > 0 && rect.left < view.state.width && rect.top < pageRows(view);
}

// Whether the rows of the window show part of `place`, however far left or right it lies.
bool meetsWindowRows(const PagePlace& place, const HostPageView& view) {
    const AVDevRect rect = placeToDevice(place, view.state);
    return rect.bottom > 0 && rect.top < pageRows(view);
}

// Makes the view's geometry fit its document: one entry per page, all unread, when the view is new, its
// document another, or the plug-in has set a box since the geometry was read. Unread pages are taken to
// be the size of the first page, which is read here.
void prepareGeometry(HostPageView& view) {
    HostDocument* document = view.window->document;
    const int count = document != nullptr ? document->backend->pageCount() : 0;
    const long changes = document != nullptr ? document->boxChanges : 0;
    if (view.geometryDocument == document && view.geometryBoxChanges == changes &&
        view.geometry.size() == static_cast<size_t>(count))
        return;
    view.geometryDocument = document;
    view.geometryBoxChanges = changes;
    view.geometry.clear();
    view.geometryRead.assign(static_cast<size_t>(count), false);
    if (count == 0)
        return;
    const PageGeometry first = geometryOf(*document->backend, 0, view.shownBox);
    view.geometry.assign(static_cast<size_t>(count), first);
    view.geometryRead[0] = true;
}

// Reads page `index`'s geometry if the view has not; true when that changed what the view had for it.
bool readPage(HostPageView& view, int index) {
    const size_t at = static_cast<size_t>(index);
    if (view.geometryRead[at])
        return false;
    const PageGeometry read = geometryOf(*view.window->document->backend, index, view.shownBox);
    view.geometryRead[at] = true;
    const PageGeometry& estimate = view.geometry[at];
    const bool changed = read.cropLeft != estimate.cropLeft || read.cropBottom != estimate.cropBottom ||
                         read.cropRight != estimate.cropRight || read.cropTop != estimate.cropTop ||
                         read.rotate != estimate.rotate;
    view.geometry[at] = read;
    return changed;
}

} // namespace

void readPageGeometry(HostPageView& view, int first, int last) {
    prepareGeometry(view);
    const int count = static_cast<int>(view.geometry.size());
    for (int i = std::max(first, 0); i <= last && i < count; ++i)
        readPage(view, i);
}

void layOutView(HostPageView& view) {
    prepareGeometry(view);
    const int count = static_cast<int>(view.geometry.size());
    if (count > 0 && view.state.layout != PageLayout::continuous) {
        // The page or pair shown.
        const int shown = std::clamp(view.state.shownPage, 0, count - 1);
        const int first = view.state.layout == PageLayout::facing ? shown - shown % 2 : shown;
        readPageGeometry(view, first, view.state.layout == PageLayout::facing ? first + 1 : first);
    }
    view.places = layoutPages(view.geometry, view.state);
    // Continuous: the pages in the window's rows are read from the top down; when one turns out to differ
    // from what it was taken to be, the column is laid out again before the next is read, so that no
    // page pushed out of the window is read. Every round reads a page, and a window holds few.
    for (bool again = view.state.layout == PageLayout::continuous; again;) {
        again = false;
        for (const PagePlace& place : view.places)
            if (meetsWindowRows(place, view) && readPage(view, place.index)) {
                again = true;
                break;
            }
        if (again)
            view.places = layoutPages(view.geometry, view.state);
    }
    view.laidOut = true;
}

Affine pageTransform(HostPageView& view, int index) {
    if (!view.laidOut)
        layOutView(view);
    if (index < 0 || index >= static_cast<int>(view.geometry.size()))
        throw HostException(HostError::pageOutOfRange, "no page " + std::to_string(index) + " in this view");
    // A page asked for by number is converted with its own crop box and rotation.
    if (readPage(view, index))
        layOutView(view);
    const PageGeometry& geometry = view.geometry[static_cast<size_t>(index)];
    if (const PagePlace* place = placeOf(view, index))
        return pageToDevice(geometry, *place, view.state);
    PagePlace stand = view.places.empty() ? PagePlace{} : view.places.front();
    stand.index = index;
    return pageToDevice(geometry, stand, view.state);
}

AVDevRect pageArea(HostPageView& view, int index) {
    const Affine toDevice = pageTransform(view, index);
    if (const PagePlace* place = placeOf(view, index))
        return placeToDevice(*place, view.state);
    const PageGeometry& geometry = view.geometry[static_cast<size_t>(index)];
    ASFixedRect crop;
    crop.left = fixedFromDouble(geometry.cropLeft);
    crop.bottom = fixedFromDouble(geometry.cropBottom);
    crop.right = fixedFromDouble(geometry.cropRight);
    crop.top = fixedFromDouble(geometry.cropTop);
    return rectToDevice(toDevice, crop);
}

void visiblePages(HostPageView& view, int& first, int& last) {
    if (!view.laidOut)
        layOutView(view);
    first = 0;
    last = -1;
    bool any = false;
    for (const PagePlace& place : view.places) {
        if (!meetsWindow(placeToDevice(place, view.state), view))
            continue;
        if (!any)
            first = place.index;
        last = place.index;
        any = true;
    }
}

Rgb deviceColour(const PDColorValueRec& colour) {
    auto channel = [](ASFixed value) {
        const double unit = std::clamp(value / 65536.0, 0.0, 1.0);
        return static_cast<std::uint8_t>(unit * 255 + 0.5);
    };
    if (colour.space == PDDeviceGray) {
        const std::uint8_t gray = channel(colour.value[0]);
        return Rgb{gray, gray, gray};
    }
    return Rgb{channel(colour.value[0]), channel(colour.value[1]), channel(colour.value[2])};
}

void drawPageView(Host& host, HostPageView& view) {
    const ViewState& state = view.state;
    if (!view.surface || view.surface->width() != state.width || view.surface->height() != state.height)
        view.surface = makeViewSurface(state.width, state.height);
    ViewSurface& surface = *view.surface;
    layOutView(view);

    surface.fill(AVDevRect{0, 0, state.width, state.height}, kBackground);
    HostDocument* document = view.window->document;
    // Pages are shown in the rows above the legend's strip.
    auto withinRows = [&view](AVDevRect rect) {
        rect.bottom = std::min(rect.bottom, pageRows(view));
        return rect;
    };
    for (const PagePlace& place : view.places) {
        const AVDevRect page = placeToDevice(place, state);
        if (!meetsWindow(page, view))
            continue;
        surface.fill(withinRows(AVDevRect{page.left - 1, page.top - 1, page.right + 1, page.bottom + 1}),
                     kPageEdge);
        AVDevRect clip = withinRows(page);
        surface.fill(clip, kPaper);
        const Affine toDevice = pageToDevice(view.geometry[static_cast<size_t>(place.index)], place, state);
        if (clipToSurface(surface, clip)) {
            document->backend->renderPage(place.index, toDevice, surface, clip);
            if (view.outlinesBoxes)
                drawBoxOutlines(*document->backend, place.index, toDevice, boxOutlineWidth(state.zoom),
                                surface, clip);
        }
    }
    view.needsRepaint = false;
    ++view.draws;

    if (host.settings().sendsDidDraw) {
        view.drawing = true;
        // A copy: a procedure may register another, which then hears from the next draw on.
        const std::vector<HostNotification> registered = host.notifications();
        for (const HostNotification& notification : registered) {
            if (notification.selector != AVPageViewDidDrawNSEL)
                continue;
            auto proc = reinterpret_cast<AVPageViewDidDrawProc>(notification.proc);
            host.guard("AVPageViewDidDraw",
                       [&] { proc(reinterpret_cast<AVPageView>(&view), notification.clientData); });
        }
        view.drawing = false;
        surface.endDraw();
    }
    // The legend last, over anything drawn for a page that reaches into its strip.
    if (view.outlinesBoxes && view.legendRows > 0)
        drawBoxLegend(surface, view.boxLegend, std::min(view.legendRows, state.height), kBackground);
}

} // namespace host
