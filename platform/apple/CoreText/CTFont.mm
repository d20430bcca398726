// Fonts through fontconfig: the name is matched as fontconfig matches a family, so an unknown name
// falls back to fontconfig's default sans-serif face, as Core Text falls back to a system font.
#import "../CoreGraphics/CGInternal.h"
#import "CTInternal.h"

#include <CoreText/CoreText.h>
#include <CoreText/KalvetCTFontRequests.h>

#include <string>
#include <utility>
#include <vector>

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

namespace {

// A face found for a name, kept for the life of the process as Core Text keeps the fonts it has
// loaded: matching a name and opening the font file again for every label would cost milliseconds.
struct FoundFace {
    cairo_font_face_t* face;
    NSString* family;
};

FoundFace* findFace(const char* name) {
    static NSMutableDictionary* found = nil;
    if (found == nil)
        found = [[NSMutableDictionary alloc] init];
    NSString* key = [NSString stringWithUTF8String:name];
    NSValue* known = [found objectForKey:key];
    if (known != nil)
        return static_cast<FoundFace*>([known pointerValue]);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)name);
    FcConfigSubstitute(NULL, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(NULL, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == NULL)
        return nullptr;
    FoundFace* face = new FoundFace{cairo_ft_font_face_create_for_pattern(match), nil};
    FcChar8* family = NULL;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
        face->family = [[NSString alloc] initWithUTF8String:(const char*)family];
    FcPatternDestroy(match);
    [found setObject:[NSValue valueWithPointer:face] forKey:key];
    return face;
}

} // namespace

KalvetCTFont* kalvetFontNamed(const char* name, CGFloat size, const CGAffineTransform* matrix) {
    FoundFace* found = findFace(name);
    KalvetCTFont* font = [[KalvetCTFont alloc] init];
    if (found != nullptr) {
        font->face = cairo_font_face_reference(found->face);
        font->family = [found->family retain];
    } else {
        // Core Text never gives nil for a name it does not know: it falls back to a system font. Where
        // fontconfig matches nothing at all, cairo's own sans-serif face stands in.
        font->face =
            cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        font->family = [@"sans-serif" retain];
    }
    font->size = size > 0 ? size : 12;
    font->matrix = matrix != NULL ? *matrix : CGAffineTransformIdentity;
    return font;
}

namespace {

std::vector<std::pair<std::string, CGFloat>>& fontRequests() {
    static std::vector<std::pair<std::string, CGFloat>> requests;
    return requests;
}

} // namespace

size_t KalvetCTFontRequestCount(void) {
    return fontRequests().size();
}

const char* KalvetCTFontRequestName(size_t index) {
    return index < fontRequests().size() ? fontRequests()[index].first.c_str() : NULL;
}

CGFloat KalvetCTFontRequestSize(size_t index) {
    return index < fontRequests().size() ? fontRequests()[index].second : 0;
}

void KalvetCTFontRequestsClear(void) {
    fontRequests().clear();
}

CTFontRef CTFontCreateWithName(CFStringRef name, CGFloat size, const CGAffineTransform* matrix) {
    fontRequests().emplace_back(name == NULL ? "" : [(NSString*)name UTF8String], size);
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
