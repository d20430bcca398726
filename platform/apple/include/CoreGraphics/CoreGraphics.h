// Stand-in for the part of Apple's Core Graphics that Kalvet uses, with Apple's names and signatures:
// geometry, the context's transformation and text matrix, and colours. A context draws onto a cairo
// context that the test host lends (KalvetCGCairo.h); every object is an Objective-C object, so
// CFRetain and CFRelease work on it as on macOS.
#pragma once

#include <CoreFoundation/CFBase.h>
#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef double CGFloat;

typedef struct CGPoint {
    CGFloat x;
    CGFloat y;
} CGPoint;

typedef struct CGSize {
    CGFloat width;
    CGFloat height;
} CGSize;

typedef struct CGRect {
    CGPoint origin;
    CGSize size;
} CGRect;

// x' = a x + c y + tx, y' = b x + d y + ty.
typedef struct CGAffineTransform {
    CGFloat a, b, c, d;
    CGFloat tx, ty;
} CGAffineTransform;

extern const CGAffineTransform CGAffineTransformIdentity;

static inline CGAffineTransform CGAffineTransformMake(CGFloat a, CGFloat b, CGFloat c, CGFloat d, CGFloat tx,
                                                      CGFloat ty) {
    CGAffineTransform t = {a, b, c, d, tx, ty};
    return t;
}

typedef struct CGContext* CGContextRef;
typedef const struct CGColor* CGColorRef;
typedef struct CGColorSpace* CGColorSpaceRef;

// The current transformation. As on macOS, a null context is reported on standard error and the call
// does nothing (or returns the identity).
void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty);
void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy);
CGAffineTransform CGContextGetCTM(CGContextRef c);
void CGContextSaveGState(CGContextRef c);
void CGContextRestoreGState(CGContextRef c);

// The text matrix; its translation is the text position.
void CGContextSetTextMatrix(CGContextRef c, CGAffineTransform t);
CGAffineTransform CGContextGetTextMatrix(CGContextRef c);
void CGContextSetTextPosition(CGContextRef c, CGFloat x, CGFloat y);
CGPoint CGContextGetTextPosition(CGContextRef c);

void CGContextRelease(CGContextRef c);
CGContextRef CGContextRetain(CGContextRef c);

// A colour in the generic RGB colour space; components are clamped to 0..1 when drawn.
CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
// The number of components (4 for a generic RGB colour) and the components themselves.
size_t CGColorGetNumberOfComponents(CGColorRef color);
const CGFloat* CGColorGetComponents(CGColorRef color);
void CGColorRelease(CGColorRef color);

#ifdef __cplusplus
}
#endif
