// Page views: the visible pages, the current page for drawing, coordinate conversion, the drawing
// colour, outlines, and the platform drawing surface lent while the view is drawn.
#include "../Host.h"
#include "../HostOperations.h"
#include "Handles.h"
#include "../PageViews.h"

#include <algorithm>

namespace host {
namespace ops {

namespace {

// Returns the pointer unchanged so that a caller can check and dereference it in one expression; a
// null pointer throws badParameter naming the operation and the missing item.
template <class T> T* required(T* pointer, const char* operation, const char* what) {
    if (pointer == nullptr)
        throw HostException(HostError::badParameter, std::string(operation) + ": no " + what);
    return pointer;
}

// Whether the view shows a document with pages, one of which is its current page.
bool hasPages(const HostPageView& view) {
    // Outline drawing and surface lending both return early when this is false, so pageArea is
    // asked only for the current page of a document that has at least one page.
    return view.window->document != nullptr && view.window->document->backend->pageCount() > 0;
}

// A device rectangle as "left top right bottom", used only in trace text.
std::string rectText(const AVDevRect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

} // namespace

ASInt32 AVPageViewGetFirstVisiblePageNum(AVPageView pageView) {
    traceCall("AVPageViewGetFirstVisiblePageNum");
    // visiblePages fills both ends of the range on every call; this operation keeps the first, the
    // next one the last.
    int first, last;
    visiblePages(*pageViewOf(pageView, "AVPageViewGetFirstVisiblePageNum"), first, last);
    return first;
}

ASInt32 AVPageViewGetLastVisiblePageNum(AVPageView pageView) {
    traceCall("AVPageViewGetLastVisiblePageNum");
    int first, last;
    visiblePages(*pageViewOf(pageView, "AVPageViewGetLastVisiblePageNum"), first, last);
    return last;
}

void AVPageViewSetPageNum(AVPageView pageView, ASInt32 pageNum) {
    traceCall("AVPageViewSetPageNum", [pageNum] { return std::to_string(pageNum); });
    HostPageView* view = pageViewOf(pageView, "AVPageViewSetPageNum");
    HostDocument* document = view->window->document;
    // The page must exist in the view's document: with three pages, 0, 1 and 2 are accepted and -1
    // or 3 throw pageOutOfRange. A view with no document rejects every number, and on any
    // rejection the current page is left as it was.
    if (document == nullptr || pageNum < 0 || pageNum >= document->backend->pageCount())
        throw HostException(HostError::pageOutOfRange,
                            "AVPageViewSetPageNum: no page " + std::to_string(pageNum) + " in this view");
    view->pageNum = pageNum;
}

// Copies the whole colour record into the caller's; a null record throws badParameter before
// anything is written.
void AVPageViewGetColor(AVPageView pageView, PDColorValue color) {
    traceCall("AVPageViewGetColor");
    HostPageView* view = pageViewOf(pageView, "AVPageViewGetColor");
    *required(color, "AVPageViewGetColor", "colour record") = view->color;
}

void AVPageViewSetColor(AVPageView pageView, PDColorValue color) {
    // The trace text runs before the null check below, so it prints "null" itself; it always shows
    // the space and the first three values, even for a gray colour.
    traceCall("AVPageViewSetColor", [color] {
        return color == nullptr ? std::string("null")
                                : std::to_string(color->space) + " " + std::to_string(color->value[0]) + " " +
                                      std::to_string(color->value[1]) + " " + std::to_string(color->value[2]);
    });
    HostPageView* view = pageViewOf(pageView, "AVPageViewSetColor");
    required(color, "AVPageViewSetColor", "colour record");
    // Only gray and RGB are kept, so deviceColour only ever sees one of these two spaces; any
    // other space throws and the view's colour stays as it was.
    if (color->space != PDDeviceGray && color->space != PDDeviceRGB)
        throw HostException(HostError::badParameter, "AVPageViewSetColor: colour space " +
                                                         std::to_string(color->space) +
                                                         " is not gray or RGB");
    view->color = *color;
}

void AVPageViewRectToDevice(AVPageView pageView, const ASFixedRect* rect, AVDevRect* devRect) {
    traceCall("AVPageViewRectToDevice");
    HostPageView* view = pageViewOf(pageView, "AVPageViewRectToDevice");
    required(rect, "AVPageViewRectToDevice", "rectangle");
    *required(devRect, "AVPageViewRectToDevice", "device rectangle") =
        rectToDevice(pageTransform(*view, view->pageNum), *rect);
}

void AVPageViewPointToDevice(AVPageView pageView, const ASFixedPoint* point, AVDevCoord* x, AVDevCoord* y) {
    traceCall("AVPageViewPointToDevice");
    HostPageView* view = pageViewOf(pageView, "AVPageViewPointToDevice");
    required(point, "AVPageViewPointToDevice", "point");
    AVDevCoord deviceX, deviceY;
    // The point is converted before x and y are checked, and each is checked only when it is
    // written, so with a null y the x value is already stored when the exception comes.
    pointToDevice(pageTransform(*view, view->pageNum), *point, deviceX, deviceY);
    *required(x, "AVPageViewPointToDevice", "x") = deviceX;
    *required(y, "AVPageViewPointToDevice", "y") = deviceY;
}

// A solid frame `lineWidth` pixels wide, inside the rectangle (right and bottom are exclusive), in the
// view's colour. A rectangle narrower than two line widths is filled. Only what falls on the view's
// current page shows: a viewer keeps a page's drawing on the page.
void AVPageViewDrawRectOutline(AVPageView pageView, const AVDevRect* rect, AVDevSize lineWidth,
                               ASFixed* dashArray, ASInt32 arrayLen) {
    traceCall("AVPageViewDrawRectOutline", [rect, lineWidth] {
        return (rect == nullptr ? std::string("null") : rectText(*rect)) + " width " +
               std::to_string(lineWidth);
    });
    HostPageView* view = pageViewOf(pageView, "AVPageViewDrawRectOutline");
    const AVDevRect r = *required(rect, "AVPageViewDrawRectOutline", "rectangle");
    // A negative count, or a positive count with no array, is a bad dash array; a well-formed dash
    // array is then refused as well, since only solid lines are drawn.
    if (arrayLen < 0 || (arrayLen > 0 && dashArray == nullptr))
        throw HostException(HostError::badParameter, "AVPageViewDrawRectOutline: bad dash array");
    if (arrayLen > 0)
        throw HostException(HostError::badParameter,
                            "AVPageViewDrawRectOutline: this host draws solid lines only");
    // With no surface, a non-positive width, an empty or inverted rectangle or no pages, nothing
    // is drawn and the call is not counted.
    if (!view->surface || lineWidth <= 0 || r.right <= r.left || r.bottom <= r.top || !hasPages(*view))
        return;
    // Counted once the outline reaches the drawing step, even if every edge then falls outside the
    // page.
    ++view->outlinesDrawn;
    const Rgb colour = deviceColour(view->color);
    const AVDevCoord w = lineWidth;
    ViewSurface& surface = *view->surface;
    const AVDevRect page = pageArea(*view, view->pageNum);
    // Each edge band is intersected with the current page's area and dropped when nothing is left.
    auto fillOnPage = [&](const AVDevRect& edge) {
        const AVDevRect onPage{std::max(edge.left, page.left), std::max(edge.top, page.top),
                               std::min(edge.right, page.right), std::min(edge.bottom, page.bottom)};
        if (onPage.left < onPage.right && onPage.top < onPage.bottom)
            surface.fill(onPage, colour);
    };
    // Top, bottom, left and right bands, each clamped to the rectangle so that narrow sides fill
    // it. For r = {10, 10, 13, 30} and width 2 the left band is 10..12 and the right 11..13, so
    // columns 10..13 are all filled; corners are filled twice in the same colour.
    fillOnPage(AVDevRect{r.left, r.top, r.right, std::min(r.top + w, r.bottom)});
    fillOnPage(AVDevRect{r.left, std::max(r.bottom - w, r.top), r.right, r.bottom});
    fillOnPage(AVDevRect{r.left, r.top, std::min(r.left + w, r.right), r.bottom});
    fillOnPage(AVDevRect{std::max(r.right - w, r.left), r.top, r.right, r.bottom});
}

// The aperture is in the view's own coordinates: its origin is 0,0 and its size is the view's
// width and height.
void AVPageViewGetAperture(AVPageView pageView, AVDevRect* rect) {
    traceCall("AVPageViewGetAperture");
    HostPageView* view = pageViewOf(pageView, "AVPageViewGetAperture");
    *required(rect, "AVPageViewGetAperture", "rectangle") =
        AVDevRect{0, 0, view->state.width, view->state.height};
}

namespace {

// The view's surface while it is drawn and the host lends it, clipped to the view's current page;
// null otherwise.
void* lendSurface(HostPageView* view) {
    // The host setting is checked first; the view must also be drawing at this moment and have a
    // surface and a page.
    if (!Host::current().settings().lendsDrawingSurface || !view->drawing || !view->surface ||
        !hasPages(*view))
        return nullptr;
    // The lent context is limited to the area of the view's current page, as outlines are.
    return view->surface->lendContext(pageArea(*view, view->pageNum));
}

void returnSurface(HostPageView* view, void* context, const char* operation) {
    // Only the presence of a surface is checked; the context is handed back to the surface as
    // given.
    if (!view->surface)
        throw HostException(HostError::badParameter, std::string(operation) + ": nothing was lent");
    view->surface->returnContext(context);
}

} // namespace

#if defined(KALVET_PLATFORM_WIN)
// The Windows name for the lent surface; other platforms use the CG context pair below. Both go
// through the same lend and return helpers.
void* AVPageViewAcquireMachinePort(AVPageView pageView) {
    traceCall("AVPageViewAcquireMachinePort");
    return lendSurface(pageViewOf(pageView, "AVPageViewAcquireMachinePort"));
}

void AVPageViewReleaseMachinePort(AVPageView pageView, void* port) {
    traceCall("AVPageViewReleaseMachinePort");
    returnSurface(pageViewOf(pageView, "AVPageViewReleaseMachinePort"), port, "AVPageViewReleaseMachinePort");
}
#else
void* AVPageViewAcquireCGContext(AVPageView pageView, void* reserved) {
    traceCall("AVPageViewAcquireCGContext");
    (void)reserved;
    return lendSurface(pageViewOf(pageView, "AVPageViewAcquireCGContext"));
}

void AVPageViewReleaseCGContext(AVPageView pageView, void* reserved, void* context) {
    traceCall("AVPageViewReleaseCGContext");
    (void)reserved;
    returnSurface(pageViewOf(pageView, "AVPageViewReleaseCGContext"), context, "AVPageViewReleaseCGContext");
}
#endif

} // namespace ops
} // namespace host
