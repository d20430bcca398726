// Retain counting and equality of the Core Foundation stand-in: every CF object is an Objective-C
// object of GNUstep Foundation, so these are its messages.
#import <Foundation/Foundation.h>

#include <CoreFoundation/CFBase.h>

#include "CFInternal.h"

#include <stdio.h>
#include <stdlib.h>

void kalvetCrashOnNull(const char* function) {
    fprintf(stderr, "*** %s() called with NULL ***\n", function);
    abort();
}

CFTypeRef CFRetain(CFTypeRef object) {
    if (object == NULL)
        kalvetCrashOnNull("CFRetain");
    [(id)object retain];
    return object;
}

void CFRelease(CFTypeRef object) {
    if (object == NULL)
        kalvetCrashOnNull("CFRelease");
    [(id)object release];
}

CFTypeRef CFAutorelease(CFTypeRef object) {
    if (object == NULL)
        kalvetCrashOnNull("CFAutorelease");
    [(id)object autorelease];
    return object;
}

Boolean CFEqual(CFTypeRef first, CFTypeRef second) {
    if (first == NULL || second == NULL)
        kalvetCrashOnNull("CFEqual");
    if (first == second)
        return true;
    return [(id)first isEqual:(id)second] ? true : false;
}
