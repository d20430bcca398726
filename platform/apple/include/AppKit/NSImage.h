// AppKit stand-in: images read from files. Only PNG files are read, and only their structure (chunks
// and checksums, the header's dimensions), not the compressed pixels: nothing here draws an image. The
// pixel density is not read either, so the size in points equals the size in pixels.
#pragma once

#import <Foundation/Foundation.h>

#import <AppKit/NSImageRep.h>

@interface NSImage : NSObject {
    NSSize mSize;
    NSArray* mRepresentations;
}
// The image in the file at `fileName`, or nil (and the receiver released) when the file cannot be read
// or is no well-formed PNG file.
- (id)initWithContentsOfFile:(NSString*)fileName;
- (NSSize)size;
- (void)setSize:(NSSize)size;
// One representation holding the pixel dimensions.
- (NSArray*)representations;
@end
