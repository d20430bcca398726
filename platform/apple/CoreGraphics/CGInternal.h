// The Objective-C classes behind the Core Graphics and Core Text stand-ins' references, shared by the
// two frameworks' files.
#pragma once

#import <Foundation/Foundation.h>

#include <CoreGraphics/CoreGraphics.h>
#include <cairo.h>

@interface KalvetCGContext : NSObject {
  @public
    cairo_t* cairo;
    CGAffineTransform textMatrix;
}
@end

@interface KalvetCGColor : NSObject {
  @public
    CGFloat components[4];
}
@end

// Looks up the object behind a context reference; reports a null context on standard error as macOS
// does ("invalid context 0x0") and returns null then.
KalvetCGContext* kalvetContext(CGContextRef c, const char* function);
