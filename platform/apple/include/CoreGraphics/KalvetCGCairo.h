// NOT AN APPLE API. How the test host lends a Core Graphics context: it wraps the cairo context it
// draws a page view with. The new context is set up as a Mac view's context is: origin at the lower
// left of the view, y upward, so a plug-in that draws in the host's device coordinates (y downward)
// must flip it itself, as it must on macOS.
#pragma once

#include <CoreGraphics/CoreGraphics.h>

#ifdef __cplusplus
extern "C" {
#endif

// `cairoContext` is a cairo_t* whose user space is the view's device space (pixels, y downward) and
// `viewHeight` the view's height in pixels. The context keeps a reference to the cairo context and
// saves its state; CGContextRelease of the last reference restores that state, so nothing the
// borrower did to the transformation stays behind.
CGContextRef KalvetCGContextCreateForCairo(void* cairoContext, CGFloat viewHeight);

#ifdef __cplusplus
}
#endif
