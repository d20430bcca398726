// Core Foundation stand-in: attributed strings. A CFAttributedStringRef is an NSAttributedString of
// GNUstep Foundation (toll-free bridged, as on macOS); code makes them with NSAttributedString.
#pragma once

#include <CoreFoundation/CFBase.h>

typedef const struct __CFAttributedString* CFAttributedStringRef;
