// Fonts through fontconfig: the name is matched as fontconfig matches a family, so an unknown name
// falls back to fontconfig's default sans-serif face, as Core Text falls back to a system font.
#import "../CoreGraphics/CGInternal.h"
#import "CTInternal.h"

#include <CoreText/CoreText.h>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

const CFStringRef kCTFontAttributeName = (CFStringRef) @"NSFont";
const CFStringRef kCTForegroundColorAttributeName = (CFStringRef) @"CTForegroundColor";

@implementation KalvetCTFont
- (void)dealloc {
    cairo_font_face_destroy(face);
    [family release];
    [super dealloc];
}
@end

KalvetCTFont* kalvetFontNamed(const char* name, CGFloat size, const CGAffineTransform* matrix) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)name);
    FcConfigSubstitute(NULL, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(NULL, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == NULL)
        return nil;
    KalvetCTFont* font = [[KalvetCTFont alloc] init];
    font->face = cairo_ft_font_face_create_for_pattern(match);
    FcChar8* family = NULL;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        font->family = [[NSString alloc] initWithUTF8String:(const char*)family];
    FcPatternDestroy(match);
    font->size = size > 0 ? size : 12;
    font->matrix = matrix != NULL ? *matrix : CGAffineTransformIdentity;
    return font;
}

CTFontRef CTFontCreateWithName(CFStringRef name, CGFloat size, const CGAffineTransform* matrix) {
    const char* text = name == NULL ? "Helvetica" : [(NSString*)name UTF8String];
    return (CTFontRef)kalvetFontNamed(text, size, matrix);
}

CGFloat CTFontGetSize(CTFontRef font) {
    return font == NULL ? 0 : ((KalvetCTFont*)font)->size;
}

CFStringRef CTFontCopyFamilyName(CTFontRef font) {
    if (font == NULL)
        return NULL;
    return (CFStringRef)[((KalvetCTFont*)font)->family retain];
}
