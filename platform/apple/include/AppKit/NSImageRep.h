// AppKit stand-in: one representation of an image, with its pixel dimensions.
#pragma once

#import <Foundation/Foundation.h>

@interface NSImageRep : NSObject {
    NSInteger mPixelsWide;
    NSInteger mPixelsHigh;
    NSSize mSize;
}
- (NSInteger)pixelsWide;
- (NSInteger)pixelsHigh;
// The size in points.
- (NSSize)size;
@end
