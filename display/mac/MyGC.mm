// The label's drawing context on macOS: the page view's Core Graphics context and Core Text.
#import <Foundation/Foundation.h>

#include "display/MyGC.h"
#include "foundation/MyStr.h"
#include "foundation/PluginGlobals.h"
#include "sdk/HostCalls.h"

#include <CoreGraphics/CoreGraphics.h>
#include <CoreText/CoreText.h>

MyGC::MyGC(AVPageView pageView) : mPageView(pageView) {
    // Hosts up to version 9 lend no Core Graphics context.
    if (gVersMajor > 9)
        mSurface.lent = AVPageViewAcquireCGContext(pageView, nullptr);
    if (mSurface.lent == nullptr)
        return;
    CGContextRef context = static_cast<CGContextRef>(mSurface.lent);
    // A host may lend one context for the whole draw: the flip below is undone when the context goes
    // back, so that the next label finds the context as the host set it up.
    CGContextSaveGState(context);
    AVDevRect view = {0, 0, 0, 0};
    AVPageViewGetAperture(pageView, &view);
    // The lent context has its origin at the view's lower left and y upward; turn it into the host's
    // device space (origin top left, y downward) so that device points from the host can be used as
    // they are. Text would then come out upside down, which the flipped text matrix puts right.
    CGContextTranslateCTM(context, -view.left, view.bottom);
    CGContextScaleCTM(context, 1, -1);
    CGContextSetTextMatrix(context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
}

MyGC::~MyGC() noexcept(false) {
    if (mSurface.lent == nullptr)
        return;
    CGContextRestoreGState(static_cast<CGContextRef>(mSurface.lent));
    AVPageViewReleaseCGContext(mPageView, nullptr, mSurface.lent);
}

void MyGC::drawLabel(ASFixedPoint point, const char* text, ASInt32 size) {
    if (mSurface.lent == nullptr)
        return;
    CGContextRef context = static_cast<CGContextRef>(mSurface.lent);
    AVDevCoord x = 0, y = 0;
    AVPageViewPointToDevice(mPageView, &point, &x, &y);

    NSMutableDictionary* attributes = [NSMutableDictionary dictionary];
    CTFontRef font = CTFontCreateWithName(CFSTR("LucidaGrande"), size, &CGAffineTransformIdentity);
    if (font != nullptr)
        [attributes setObject:(id)font forKey:(id)kCTFontAttributeName];
    CGColorRef red = CGColorCreateGenericRGB(1, 0, 0, 1);
    if (red != nullptr)
        [attributes setObject:(id)red forKey:(id)kCTForegroundColorAttributeName];

    // A text that is not valid UTF-8 makes no string, and so no label.
    CFStringRef string = stringWithCString(text);
    if (string != nullptr) {
        NSAttributedString* attributed = [[NSAttributedString alloc] initWithString:(NSString*)string
                                                                         attributes:attributes];
        CTLineRef line = CTLineCreateWithAttributedString((CFAttributedStringRef)attributed);
        [attributed release];
        // Baseline 4 pixels above the point, text starting 4 pixels to its right.
        CGContextSetTextPosition(context, x + 4, y - 4);
        CTLineDraw(line, context);
        CFRelease(line);
    }
    if (font != nullptr)
        CFRelease(font);
    if (red != nullptr)
        CGColorRelease(red);
}
