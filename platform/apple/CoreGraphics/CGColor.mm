// Colours: four components in the generic RGB colour space.
#import "CGInternal.h"

@implementation KalvetCGColor
@end

CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    KalvetCGColor* color = [[KalvetCGColor alloc] init];
    color->components[0] = red;
    color->components[1] = green;
    color->components[2] = blue;
    color->components[3] = alpha;
    return (CGColorRef)color;
}

size_t CGColorGetNumberOfComponents(CGColorRef color) {
    return color == NULL ? 0 : 4;
}

const CGFloat* CGColorGetComponents(CGColorRef color) {
    return color == NULL ? NULL : ((KalvetCGColor*)color)->components;
}

void CGColorRelease(CGColorRef color) {
    if (color != NULL)
        [(id)color release];
}
