// The pixels of a page view and the platform surface behind them: on Linux a cairo image surface, on
// Windows a GDI DIB section selected into a memory device context. Pixels are 32 bits, bytes B, G, R and
// a fourth byte, top row first, in both; MuPDF renders straight into them on Linux.
#pragma once

#include "sdk/ASTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

class ViewSurface {
  public:
    virtual ~ViewSurface() = default;

    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // The pixel at (x, y); raises HostException(badParameter) for a point outside the surface.
    Rgb pixel(int x, int y);
    // Fills `rect` (right and bottom exclusive), clipped to the surface.
    virtual void fill(const AVDevRect& rect, Rgb colour) = 0;

    // The pixel memory, for a renderer that writes it directly: 4 bytes per pixel (B, G, R, A with
    // premultiplied alpha), `stride` bytes per row. Call beginDirectAccess before touching it and
    // endDirectAccess after, so that the platform's own drawing and the direct writes stay in order.
    virtual std::uint8_t* pixels() = 0;
    virtual int stride() const = 0;
    virtual void beginDirectAccess() {}
    virtual void endDirectAccess() {}

    // Lends the platform's drawing context for the surface: a CGContextRef set up as a Mac view's
    // context (Linux), or a machine port whose second field is the HDC (Windows). What is drawn with it
    // lands inside `clip` (device pixels, right and bottom exclusive) only, as a viewer keeps each
    // page's drawing on its page. Give it back with returnContext. Contexts lent and not yet given back
    // are counted.
    virtual void* lendContext(const AVDevRect& clip) = 0;
    // Raises HostException(badParameter) for a context this surface did not lend or got back already.
    virtual void returnContext(void* context) = 0;
    // The draw that lent contexts is over. A surface that lends one context for a whole draw, as a
    // real host may, lets it go here; the next draw gets a fresh one.
    virtual void endDraw() {}
    int contextsOut() const { return mContextsOut; }

    // Writes the surface as a PNG file, through a temporary file renamed into place. Raises
    // HostException on failure.
    virtual void writePng(const std::string& path) = 0;

  protected:
    ViewSurface(int width, int height) : mWidth(width), mHeight(height) {}
    int mWidth;
    int mHeight;
    int mContextsOut = 0;
};

// A surface of `width` by `height` pixels, white, for this platform (cairo/, gdi/).
std::unique_ptr<ViewSurface> makeViewSurface(int width, int height);

// Clips `rect` to the surface; false when nothing is left.
bool clipToSurface(const ViewSurface& surface, AVDevRect& rect);

} // namespace host
