// Stand-in for the part of Apple's Core Text that Kalvet uses, with Apple's names and signatures:
// fonts by name, the two string attributes a label needs, and typeset lines drawn into a Core
// Graphics context. Fonts come from fontconfig: a name it does not know falls back to its default
// sans-serif face, as Core Text falls back to a system font.
#pragma once

#include <CoreFoundation/CFAttributedString.h>
#include <CoreFoundation/CFString.h>
#include <CoreGraphics/CoreGraphics.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __CTFont* CTFontRef;
typedef const struct __CTLine* CTLineRef;

// Attribute names of an attributed string: the font (a CTFontRef) and the foreground colour (a
// CGColorRef). A string without a font attribute is drawn in Helvetica 12, without a colour in black.
extern const CFStringRef kCTFontAttributeName;
extern const CFStringRef kCTForegroundColorAttributeName;

// A font of `size` points (0 means 12, as on macOS); `matrix` may be null for the identity.
CTFontRef CTFontCreateWithName(CFStringRef name, CGFloat size, const CGAffineTransform* matrix);
CGFloat CTFontGetSize(CTFontRef font);
// The family name of the face actually used (after fontconfig's fallback), retained.
CFStringRef CTFontCopyFamilyName(CTFontRef font);

// A line of the string's text with the attributes of its first character (this stand-in draws a line
// in one style).
CTLineRef CTLineCreateWithAttributedString(CFAttributedStringRef string);
// Draws the line with its baseline origin at the context's text position, glyphs transformed by the
// text matrix and then the current transformation; advances the text position by the line's width.
void CTLineDraw(CTLineRef line, CGContextRef context);
// The line's typographic width in text space.
double CTLineGetTypographicBounds(CTLineRef line, CGFloat* ascent, CGFloat* descent, CGFloat* leading);

#ifdef __cplusplus
}
#endif
