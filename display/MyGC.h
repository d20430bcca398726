// MyGC, the platform drawing surface of a page view, taken for one label and given back. Each platform
// half supplies every member (display/win/MyGC.cpp, display/mac/MyGC.mm) and gives the fields their
// meaning; they are opaque here so that this header stays free of platform headers.
#pragma once

#include "sdk/ASTypes.h"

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
