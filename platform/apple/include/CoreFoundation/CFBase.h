// Core Foundation stand-in: basic types, retain counting and equality. Every CF object is a GNUstep
// Foundation object, so CFRetain, CFRelease and CFEqual are the Objective-C messages.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Boolean;
typedef uint8_t UInt8;
typedef uint16_t UInt16;
typedef uint32_t UInt32;
typedef uint16_t UniChar;
typedef long CFIndex;
typedef unsigned long CFOptionFlags;
typedef double CFTimeInterval;
typedef double CFAbsoluteTime;

typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;

// Allocators are accepted and ignored: every object comes from the Objective-C runtime.
#define kCFAllocatorDefault ((CFAllocatorRef)0)

enum { kCFNotFound = -1 };

typedef struct {
    CFIndex location;
    CFIndex length;
} CFRange;

static inline CFRange CFRangeMake(CFIndex location, CFIndex length) {
    CFRange range = {location, length};
    return range;
}

typedef enum { kCFCompareLessThan = -1, kCFCompareEqualTo = 0, kCFCompareGreaterThan = 1 } CFComparisonResult;

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
// Hands the object to the innermost autorelease pool; the caller must have one in place.
CFTypeRef CFAutorelease(CFTypeRef object);
// True for the same object or two equal objects. Unlike on macOS, null is accepted: it equals only null.
Boolean CFEqual(CFTypeRef first, CFTypeRef second);

#ifdef __cplusplus
}
#endif
