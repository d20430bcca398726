// Images of the AppKit stand-in: PNG files whose structure is read (PngStructure.h), and their one
// representation with the pixel dimensions.
#import <AppKit/NSImage.h>

#include "PngStructure.h"

@interface NSImageRep (KalvetStandIn)
- (id)kv_initWithPixelsWide:(NSInteger)wide high:(NSInteger)high;
@end

@implementation NSImageRep
- (id)kv_initWithPixelsWide:(NSInteger)wide high:(NSInteger)high {
    if ((self = [super init]) != nil) {
        mPixelsWide = wide;
        mPixelsHigh = high;
        mSize = NSMakeSize(wide, high);
    }
    return self;
}
- (NSInteger)pixelsWide {
    return mPixelsWide;
}
- (NSInteger)pixelsHigh {
    return mPixelsHigh;
}
- (NSSize)size {
    return mSize;
}
@end

@implementation NSImage
- (id)initWithContentsOfFile:(NSString*)fileName {
    if ((self = [super init]) == nil)
        return nil;
    NSData* contents = fileName == nil ? nil : [[NSData alloc] initWithContentsOfFile:fileName];
    PngDimensions dimensions;
    bool readable = contents != nil && readPngStructure(static_cast<const unsigned char*>([contents bytes]),
                                                        [contents length], dimensions);
    [contents release];
    if (!readable) {
        [self release];
        return nil;
    }
    NSImageRep* representation = [[NSImageRep alloc] kv_initWithPixelsWide:dimensions.width
                                                                      high:dimensions.height];
    mRepresentations = [[NSArray alloc] initWithObjects:representation, nil];
    [representation release];
    mSize = NSMakeSize(dimensions.width, dimensions.height);
    return self;
}
- (void)dealloc {
    [mRepresentations release];
    [super dealloc];
}
- (NSSize)size {
    return mSize;
}
- (void)setSize:(NSSize)size {
    mSize = size;
}
- (NSArray*)representations {
    return mRepresentations != nil ? mRepresentations : [NSArray array];
}
@end
