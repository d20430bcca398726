// Drawing tools for the overlay while the host draws a page view: saving and restoring the view's
// drawing colour, outlining a page-space rectangle through the host, and writing a text label through
// the platform's drawing surface (MyGC.h). Coordinates start in the user space of the view's current page.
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

// Draws `text` at the page point (`h`, `v`) of the view with a MyGC made for the one label.
void drawPageLabel(AVPageView pageView, ASFixed h, ASFixed v, const char* text, ASInt32 size);
