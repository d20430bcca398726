// Drawing tools for the overlay while the host draws a page view: saving and restoring the view's
// drawing colour, outlining a page-space rectangle through the host, and writing a text label with the
// platform's drawing interface. Coordinates start in the user space of the view's current page.
#pragma once

#include "sdk/ASTypes.h"

// Saves the view's drawing colour on construction and sets it back on destruction.
class CPageViewColor {
  public:
    explicit CPageViewColor(AVPageView pageView);
    // Sets the colour back; a host exception it raises goes on to the host.
    ~CPageViewColor() noexcept(false);
    CPageViewColor(const CPageViewColor&) = delete;
    CPageViewColor& operator=(const CPageViewColor&) = delete;

  private:
    AVPageView mPageView;
    PDColorValueRec mColor;
};

// Outlines `rect` in `color` (null: black) with a solid line `width` device pixels wide. Leaves the
// view's colour set to `color`; callers that care put it back with a CPageViewColor. A rectangle of
// zero width or height on screen is drawn one pixel wide or high.
void drawRect(AVPageView pageView, const ASFixedRect& rect, const PDColorValueRec* color, ASInt16 width);

// The platform drawing surface of a page view, taken for one label and given back. The fields are
// opaque here so that this header stays free of platform headers; display/mac/ and display/win/ give
// them their meaning.
class MyGC {
  public:
    // Takes the view's surface: macOS, the lent Core Graphics context (only from a host whose major
    // version is above 9), flipped to the host's device coordinates; Windows, the machine port.
    explicit MyGC(AVPageView pageView);
    // Gives a lent surface back.
    ~MyGC() noexcept(false);
    MyGC(const MyGC&) = delete;
    MyGC& operator=(const MyGC&) = delete;

    // Draws `text` (NUL-terminated UTF-8) in red just above and to the right of the page point `point`,
    // with a font of `size`. Draws nothing when no surface was lent.
    void drawLabel(ASFixedPoint point, const char* text, ASInt32 size);

  private:
    // The platform's part, all in one place; each platform uses what it needs.
    struct Surface {
        void* lent = nullptr;   // macOS: the CGContextRef; Windows: the machine port record
        void* device = nullptr; // Windows: the port's device context (HDC)
        ASUns32 labelColor = 0; // Windows: the label's GDI colour value
    };
    AVPageView mPageView;
    Surface mSurface;
};

// Draws `text` at the page point (`h`, `v`) of the view with a MyGC made for the one label.
void drawPageLabel(AVPageView pageView, ASFixed h, ASFixed v, const char* text, ASInt32 size);
