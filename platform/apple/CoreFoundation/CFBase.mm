// Retain counting and equality of the Core Foundation stand-in: every CF object is an Objective-C
// object of GNUstep Foundation, so these are its messages.
#import <Foundation/Foundation.h>

#include <CoreFoundation/CFBase.h>

CFTypeRef CFRetain(CFTypeRef object) {
    if (object != NULL)
        [(id)object retain];
    return object;
}

void CFRelease(CFTypeRef object) {
    if (object != NULL)
        [(id)object release];
}

CFTypeRef CFAutorelease(CFTypeRef object) {
    if (object != NULL)
        [(id)object autorelease];
    return object;
}

Boolean CFEqual(CFTypeRef first, CFTypeRef second) {
    if (first == second)
        return true;
    if (first == NULL || second == NULL)
        return false;
    return [(id)first isEqual:(id)second] ? true : false;
}
