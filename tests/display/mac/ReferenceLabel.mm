#import <Foundation/Foundation.h>

#include "tests/display/ReferenceLabel.h"

#include <CoreGraphics/KalvetCGCairo.h>
#include <CoreText/CoreText.h>
#include <cairo.h>

#include <algorithm>

namespace kalvet_test {

std::string compareWithReferenceLabel(host::ViewSurface& surface, int x, int y, const char* text) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    const int width = surface.width(), height = surface.height();
    cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(reference);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    // The context as lent (y up), turned back to device pixels with y down.
    CGContextRef context = KalvetCGContextCreateForCairo(cairo, height);
    CGContextTranslateCTM(context, 0, height);
    CGContextScaleCTM(context, 1, -1);
    CGContextSetTextMatrix(context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
    CTFontRef font = CTFontCreateWithName(CFSTR("LucidaGrande"), 12, NULL);
    CGColorRef red = CGColorCreateGenericRGB(1, 0, 0, 1);
    NSDictionary* attributes =
        [NSDictionary dictionaryWithObjectsAndKeys:(id)font, (id)kCTFontAttributeName, (id)red,
                                                   (id)kCTForegroundColorAttributeName, nil];
    NSAttributedString* string =
        [[NSAttributedString alloc] initWithString:[NSString stringWithUTF8String:text]
                                        attributes:attributes];
    CTLineRef line = CTLineCreateWithAttributedString((CFAttributedStringRef)string);
    CGContextSetTextPosition(context, x + 4, y - 4);
    CTLineDraw(line, context);
    CFRelease(line);
    [string release];
    CFRelease(font);
    CGColorRelease(red);
    CGContextRelease(context);
    cairo_destroy(cairo);
    cairo_surface_flush(reference);

    std::string difference;
    const unsigned char* pixels = cairo_image_surface_get_data(reference);
    const int stride = cairo_image_surface_get_stride(reference);
    int redPixels = 0;
    for (int row = std::max(0, y - 30); row < y - 1 && difference.empty(); ++row)
        for (int column = x + 1; column < std::min(width, x + 160) && difference.empty(); ++column) {
            const unsigned char* p = pixels + row * stride + 4 * column;
            host::Rgb expected{p[2], p[1], p[0]};
            host::Rgb actual = surface.pixel(column, row);
            redPixels += expected.r > 150 && expected.g < 100 ? 1 : 0;
            if (!(expected == actual))
                difference = "pixel (" + std::to_string(column) + ", " + std::to_string(row) + ") is " +
                             std::to_string(actual.r) + " " + std::to_string(actual.g) + " " +
                             std::to_string(actual.b) + ", the label has " + std::to_string(expected.r) +
                             " " + std::to_string(expected.g) + " " + std::to_string(expected.b);
        }
    if (difference.empty() && redPixels < 50)
        difference = "the reference label drew almost nothing";
    cairo_surface_destroy(reference);
    [pool release];
    return difference;
}

} // namespace kalvet_test
