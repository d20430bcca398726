// The Objective-C classes behind the Core Text stand-in's references.
#pragma once

#import <Foundation/Foundation.h>

#include <CoreGraphics/CoreGraphics.h>
#include <cairo.h>

@class KalvetCGColor;

@interface KalvetCTFont : NSObject {
  @public
    cairo_font_face_t* face;
    NSString* family;
    CGFloat size;
    CGAffineTransform matrix;
}
@end

@interface KalvetCTLine : NSObject {
  @public
    NSString* text;
    KalvetCTFont* font;
    KalvetCGColor* color; // nil: black
}
@end

// A font of `size` points by family name, through fontconfig; nil when fontconfig has no font at all.
KalvetCTFont* kalvetFontNamed(const char* name, CGFloat size, const CGAffineTransform* matrix);
