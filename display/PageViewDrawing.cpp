/*
 * Wraps host page-view calls for the overlay: CPageViewColor keeps the view's colour for one
 * scope, drawRect outlines a page rectangle in device pixels, and drawPageLabel lends a MyGC for
 * one label.
 */
#include "PageViewDrawing.h"
#include "MyGC.h"

#include "sdk/HostCalls.h"

CPageViewColor::CPageViewColor(AVPageView pageView) : mPageView(pageView), mColor() {
    AVPageViewGetColor(mPageView, &mColor);
}

CPageViewColor::~CPageViewColor() noexcept(false) {
    AVPageViewSetColor(mPageView, &mColor);
}

void drawRect(AVPageView pageView, const ASFixedRect& rect, const PDColorValueRec* color, ASInt16 width) {
    // A null colour falls back to DeviceGray 0, which is black.
    PDColorValueRec colour = {PDDeviceGray, {0, 0, 0, 0}};
    if (color != nullptr)
        colour = *color;
    AVPageViewSetColor(pageView, &colour);

    AVDevRect device = {0, 0, 0, 0};
    AVPageViewRectToDevice(pageView, &rect, &device);
    // A box with no width or height on screen still shows, as a line one pixel thick.
    if (device.right == device.left)
        device.right = device.left + 1;
    if (device.top == device.bottom)
        device.bottom = device.top + 1;
    AVPageViewDrawRectOutline(pageView, &device, width, nullptr, 0);
}

void drawPageLabel(AVPageView pageView, ASFixed h, ASFixed v, const char* text, ASInt32 size) {
    // The surface is taken here and given back when gc leaves scope after the label.
    MyGC gc(pageView);
    ASFixedPoint point = {h, v};
    gc.drawLabel(point, text, size);
}
