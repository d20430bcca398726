// Core Foundation stand-in: file URLs. A CFURLRef is an NSURL.
//
// Classic colon paths (kCFURLHFSPathStyle) name the volume first: "Macintosh HD:Users:x" is /Users/x.
// The stand-in's startup volume is called "Macintosh HD", the name macOS gives it, and stands for "/";
// any other volume name N stands for the mount point /Volumes/N. Volume names are matched without
// regard to case, as the Mac file system matches them. A path that starts with ':' or has no ':' is
// relative; an empty component ("a::b") goes up one folder; a '/' inside a name is ':' in the POSIX
// path. Names are not decomposed: here the file system stores whatever bytes it is given.
#pragma once

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFString.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __CFURL* CFURLRef;

typedef enum { kCFURLPOSIXPathStyle = 0, kCFURLHFSPathStyle = 1, kCFURLWindowsPathStyle = 2 } CFURLPathStyle;

// A file URL for `filePath` in `pathStyle`, or null for an empty path or Windows style. A relative path
// is resolved at once against `baseURL` or, without one, the current folder.
CFURLRef CFURLCreateWithFileSystemPathRelativeToBase(CFAllocatorRef allocator, CFStringRef filePath,
                                                     CFURLPathStyle pathStyle, Boolean isDirectory,
                                                     CFURLRef baseURL);
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef filePath,
                                       CFURLPathStyle pathStyle, Boolean isDirectory);
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, const UInt8* buffer,
                                                 CFIndex bufLen, Boolean isDirectory);
// The URL's POSIX path, NUL-terminated, or false with `buffer` untouched when it does not fit.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer,
                                         CFIndex maxBufLen);

#ifdef __cplusplus
}
#endif
