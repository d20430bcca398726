// Typeset lines drawn with cairo. Core Graphics puts glyphs in a y-up text space: a glyph point g goes
// to the user space point textMatrix(size * g); cairo's font space is y-down, so the font matrix is the
// text matrix's linear part times (size, -size).
#import "../CoreGraphics/CGInternal.h"
#import "CTInternal.h"

#include <CoreText/CoreText.h>

@implementation KalvetCTLine
- (void)dealloc {
    [text release];
    [font release];
    [color release];
    [super dealloc];
}
@end

CTLineRef CTLineCreateWithAttributedString(CFAttributedStringRef string) {
    if (string == NULL)
        [NSException raise:NSInvalidArgumentException
                    format:@"CTLineCreateWithAttributedString: null string"];
    NSAttributedString* attributed = (NSAttributedString*)string;
    KalvetCTLine* line = [[KalvetCTLine alloc] init];
    line->text = [[attributed string] copy];
    NSDictionary* attributes = [attributed length] > 0 ? [attributed attributesAtIndex:0 effectiveRange:NULL]
                                                       : [NSDictionary dictionary];
    id font = [attributes objectForKey:(id)kCTFontAttributeName];
    id color = [attributes objectForKey:(id)kCTForegroundColorAttributeName];
    line->font =
        [font isKindOfClass:[KalvetCTFont class]] ? [font retain] : kalvetFontNamed("Helvetica", 12, NULL);
    line->color = [color isKindOfClass:[KalvetCGColor class]] ? [color retain] : nil;
    return (CTLineRef)line;
}

namespace {

// Sets the line's font on `cairo` under the text matrix `t`.
void useLineFont(cairo_t* cairo, KalvetCTLine* line, const CGAffineTransform& t) {
    CGFloat size = line->font->size;
    cairo_set_font_face(cairo, line->font->face);
    cairo_matrix_t fontMatrix;
    cairo_matrix_init(&fontMatrix, t.a * size, t.b * size, -t.c * size, -t.d * size, 0, 0);
    cairo_set_font_matrix(cairo, &fontMatrix);
}

} // namespace

void CTLineDraw(CTLineRef lineRef, CGContextRef c) {
    KalvetCGContext* context = kalvetContext(c, __func__);
    KalvetCTLine* line = (KalvetCTLine*)lineRef;
    if (context == nil || line == nil || line->font == nil)
        return;
    cairo_t* cairo = context->cairo;
    cairo_save(cairo);
    if (line->color != nil) {
        const CGFloat* k = line->color->components;
        cairo_set_source_rgba(cairo, k[0], k[1], k[2], k[3]);
    } else {
        cairo_set_source_rgba(cairo, 0, 0, 0, 1);
    }
    const CGAffineTransform t = context->textMatrix;
    useLineFont(cairo, line, t);
    cairo_move_to(cairo, t.tx, t.ty);
    const char* utf8 = [line->text UTF8String];
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, utf8, &extents);
    cairo_show_text(cairo, utf8);
    cairo_restore(cairo);
    context->textMatrix.tx += extents.x_advance;
    context->textMatrix.ty += extents.y_advance;
}

double CTLineGetTypographicBounds(CTLineRef lineRef, CGFloat* ascent, CGFloat* descent, CGFloat* leading) {
    KalvetCTLine* line = (KalvetCTLine*)lineRef;
    if (line == nil || line->font == nil)
        return 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cairo = cairo_create(surface);
    useLineFont(cairo, line, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
    cairo_font_extents_t font;
    cairo_font_extents(cairo, &font);
    cairo_text_extents_t text;
    cairo_text_extents(cairo, [line->text UTF8String], &text);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    if (ascent != NULL)
        *ascent = font.ascent;
    if (descent != NULL)
        *descent = font.descent;
    if (leading != NULL)
        *leading = 0;
    return text.x_advance;
}
