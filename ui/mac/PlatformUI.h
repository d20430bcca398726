// Small utilities through which the macOS build reaches the desktop: a procedure run once a little
// later on the run loop, titles localised as platform strings, the plug-in bundle's resource files and
// images read from files. The Windows build does the same work inline where it needs it.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#ifdef __OBJC__
@class NSImage;
#endif

typedef void (*TimerProc)(void* data);

// Calls procedure(data) once, `seconds` from now, from the current thread's run loop in its default
// mode: never inside this call, at the earliest on the run loop's next pass once control has gone back
// to it. A null procedure is never called. If no timer can be made, nothing is scheduled.
void runTimerProc(TimerProc procedure, double seconds, void* data);

// `text` localised through the string tables, a final ':', '…' or '?' kept outside the key: "cropToTrimBox"
// gives "Crop to TrimBox", "aboutMenu…" gives "Kalvet…". A text that is no key comes back as it is, and an
// empty text is returned unchanged. The result is autoreleased or `text` itself; the caller owns neither.
CFStringRef localizedString(CFStringRef text);

// The path of the resource file `name`.`type` in the plug-in's bundle (gBundleRef), no subfolder;
// autoreleased. Null when gBundleRef is not set or the bundle has no such resource.
CFStringRef pathForResource(CFStringRef name, CFStringRef type);

#ifdef __OBJC__
// The image in the file at `path`, autoreleased; nil for a null path or a file that cannot be read as an
// image.
NSImage* imageWithPath(CFStringRef path);
#endif
