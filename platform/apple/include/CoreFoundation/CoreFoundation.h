// Stand-in for the part of Apple's Core Foundation that Kalvet uses, with Apple's names and signatures,
// one header per type as Apple has them. Implemented over GNUstep Foundation: a CFStringRef is an
// NSString, a CFURLRef an NSURL, a CFDataRef an NSData, a CFArrayRef an NSArray (toll-free bridged, as
// on macOS).
#pragma once

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFAttributedString.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <CoreFoundation/CFBundle.h>
#include <CoreFoundation/CFRunLoop.h>
