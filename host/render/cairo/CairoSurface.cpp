// Page view pixels on Linux: a cairo image surface. The lent drawing context is a Core Graphics context
// (the Apple stand-in) over a cairo context of the surface, set up as a Mac view's context.
#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/render/ViewSurface.h"

#include <CoreGraphics/KalvetCGCairo.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace host {

namespace {

class CairoSurface : public ViewSurface {
  public:
    CairoSurface(int width, int height)
        : ViewSurface(width, height),
          mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
        if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS)
            throw HostException(HostError::general,
                                formatted(translated("cannot make a page view of {1} x {2} pixels"),
                                          {std::to_string(width), std::to_string(height)}));
        fill(AVDevRect{0, 0, width, height}, Rgb{255, 255, 255});
    }
    ~CairoSurface() override {
        endDraw();
        cairo_surface_destroy(mSurface);
    }

    void fill(const AVDevRect& area, Rgb colour) override {
        AVDevRect rect = area;
        if (!clipToSurface(*this, rect))
            return;
        cairo_t* cr = cairo_create(mSurface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
        cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        cairo_fill(cr);
        cairo_destroy(cr);
    }

    std::uint8_t* pixels() override { return cairo_image_surface_get_data(mSurface); }
    int stride() const override { return cairo_image_surface_get_stride(mSurface); }
    void beginDirectAccess() override { cairo_surface_flush(mSurface); }
    void endDirectAccess() override { cairo_surface_mark_dirty(mSurface); }

    // One Core Graphics context for the whole draw, lent again to every label as it stands: what one
    // label did to its transformation, the next label finds, as with a host that lends one context
    // for the whole draw. endDraw lets it go. Each lending sets the clip afresh, in device pixels.
    void* lendContext(const AVDevRect& clip) override {
        if (mDrawContext == nullptr) {
            mDrawCairo = cairo_create(mSurface);
            mDrawContext = KalvetCGContextCreateForCairo(mDrawCairo, mHeight);
        }
        cairo_matrix_t borrowers;
        cairo_get_matrix(mDrawCairo, &borrowers);
        cairo_identity_matrix(mDrawCairo);
        cairo_reset_clip(mDrawCairo);
        cairo_rectangle(mDrawCairo, clip.left, clip.top, std::max(clip.right - clip.left, 0),
                        std::max(clip.bottom - clip.top, 0));
        cairo_clip(mDrawCairo);
        cairo_set_matrix(mDrawCairo, &borrowers);
        ++mContextsOut;
        return mDrawContext;
    }

    void returnContext(void* context) override {
        if (context == nullptr || context != mDrawContext || mContextsOut == 0)
            throw HostException(HostError::badParameter, "a drawing context this page view did not lend");
        --mContextsOut;
        cairo_surface_flush(mSurface);
    }

    void endDraw() override {
        if (mDrawContext != nullptr)
            CGContextRelease(mDrawContext);
        if (mDrawCairo != nullptr)
            cairo_destroy(mDrawCairo);
        mDrawContext = nullptr;
        mDrawCairo = nullptr;
        cairo_surface_flush(mSurface);
    }

    void writePng(const std::string& path) override {
        const std::string temporary = path + ".part";
        cairo_surface_flush(mSurface);
        cairo_status_t status = cairo_surface_write_to_png(mSurface, temporary.c_str());
        if (status != CAIRO_STATUS_SUCCESS || std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::remove(temporary.c_str());
            throw HostException(HostError::general,
                                path + ": " +
                                    formatted(translated("cannot write the PNG file ({1})"),
                                              {cairo_status_to_string(status)}));
        }
    }

  private:
    cairo_surface_t* mSurface;
    CGContextRef mDrawContext = nullptr;
    cairo_t* mDrawCairo = nullptr; // the cairo context behind mDrawContext, for its clip
};

} // namespace

std::unique_ptr<ViewSurface> makeViewSurface(int width, int height) {
    return std::make_unique<CairoSurface>(width, height);
}

} // namespace host
