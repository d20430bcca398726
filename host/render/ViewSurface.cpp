/*
 * Reads back single pixels of a page view and clips device rectangles to its bounds, which the
 * platform surfaces' fills rely on.
 */
#include "ViewSurface.h"

#include "host/core/HostException.h"

#include <algorithm>

namespace host {

Rgb ViewSurface::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        throw HostException(HostError::badParameter,
                            "no pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") in a view of " +
                                std::to_string(mWidth) + " x " + std::to_string(mHeight));
    // The platform may still have drawing pending; flushing first makes the read see it.
    beginDirectAccess();
    const std::uint8_t* p = pixels() + static_cast<size_t>(y) * static_cast<size_t>(stride()) + 4 * x;
    Rgb colour{p[2], p[1], p[0]};
    endDirectAccess();
    return colour;
}

bool clipToSurface(const ViewSurface& surface, AVDevRect& rect) {
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, surface.width());
    rect.bottom = std::min(rect.bottom, surface.height());
    // Example: {-5, 10, 900, 20} on an 800 x 600 surface becomes {0, 10, 800, 20}, true; `rect`
    // stays clipped even when false comes back.
    return rect.left < rect.right && rect.top < rect.bottom;
}

} // namespace host
