// Core Graphics contexts over cairo: the transformation is cairo's, the text matrix is kept here.
#import "CGInternal.h"

#include <CoreGraphics/KalvetCGCairo.h>

#include <stdio.h>

const CGAffineTransform CGAffineTransformIdentity = {1, 0, 0, 1, 0, 0};

@implementation KalvetCGContext
- (void)dealloc {
    cairo_restore(cairo);
    cairo_destroy(cairo);
    [super dealloc];
}
@end

KalvetCGContext* kalvetContext(CGContextRef c, const char* function) {
    if (c == NULL)
        fprintf(stderr, "<Error>: %s: invalid context 0x0.\n", function);
    return (KalvetCGContext*)c;
}

CGContextRef KalvetCGContextCreateForCairo(void* cairoContext, CGFloat viewHeight) {
    if (cairoContext == NULL)
        return NULL;
    KalvetCGContext* context = [[KalvetCGContext alloc] init];
    context->cairo = cairo_reference((cairo_t*)cairoContext);
    cairo_save(context->cairo);
    // A view's context: origin at the lower left, y upward.
    cairo_translate(context->cairo, 0, viewHeight);
    cairo_scale(context->cairo, 1, -1);
    context->textMatrix = CGAffineTransformIdentity;
    return (CGContextRef)context;
}

void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty) {
    if (KalvetCGContext* context = kalvetContext(c, __func__))
        cairo_translate(context->cairo, tx, ty);
}

void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy) {
    if (KalvetCGContext* context = kalvetContext(c, __func__))
        cairo_scale(context->cairo, sx, sy);
}

CGAffineTransform CGContextGetCTM(CGContextRef c) {
    KalvetCGContext* context = kalvetContext(c, __func__);
    if (context == nil)
        return CGAffineTransformIdentity;
    cairo_matrix_t m;
    cairo_get_matrix(context->cairo, &m);
    return CGAffineTransformMake(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
}

void CGContextSaveGState(CGContextRef c) {
    if (KalvetCGContext* context = kalvetContext(c, __func__))
        cairo_save(context->cairo);
}

void CGContextRestoreGState(CGContextRef c) {
    if (KalvetCGContext* context = kalvetContext(c, __func__))
        cairo_restore(context->cairo);
}

void CGContextSetTextMatrix(CGContextRef c, CGAffineTransform t) {
    if (KalvetCGContext* context = kalvetContext(c, __func__))
        context->textMatrix = t;
}

CGAffineTransform CGContextGetTextMatrix(CGContextRef c) {
    KalvetCGContext* context = kalvetContext(c, __func__);
    return context == nil ? CGAffineTransformIdentity : context->textMatrix;
}

void CGContextSetTextPosition(CGContextRef c, CGFloat x, CGFloat y) {
    if (KalvetCGContext* context = kalvetContext(c, __func__)) {
        context->textMatrix.tx = x;
        context->textMatrix.ty = y;
    }
}

CGPoint CGContextGetTextPosition(CGContextRef c) {
    KalvetCGContext* context = kalvetContext(c, __func__);
    CGPoint position = {0, 0};
    if (context != nil) {
        position.x = context->textMatrix.tx;
        position.y = context->textMatrix.ty;
    }
    return position;
}

void CGContextRelease(CGContextRef c) {
    if (c != NULL)
        [(id)c release];
}

CGContextRef CGContextRetain(CGContextRef c) {
    if (c != NULL)
        [(id)c retain];
    return c;
}
