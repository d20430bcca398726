// Core Foundation stand-in: data. A CFDataRef is an NSData.
#pragma once

#include <CoreFoundation/CFBase.h>

typedef const struct __CFData* CFDataRef;
