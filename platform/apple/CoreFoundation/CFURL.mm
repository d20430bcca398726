// File URLs of the Core Foundation stand-in: NSURLs of GNUstep Foundation. Classic colon paths are
// turned into POSIX paths here; the rules and the volume names are in CFURL.h.
#import <Foundation/Foundation.h>

#include <CoreFoundation/CFURL.h>

#include <string.h>

// The name the stand-in gives the startup volume, the volume mounted at "/".
static NSString* const kStartupVolumeName = @"Macintosh HD";

// Where the volume `name` of a classic path is mounted, without the final '/': "" for the startup volume.
static NSString* volumeFolder(NSString* name) {
    if ([name caseInsensitiveCompare:kStartupVolumeName] == NSOrderedSame)
        return @"";
    return [@"/Volumes/" stringByAppendingString:[name stringByReplacingOccurrencesOfString:@"/"
                                                                                 withString:@":"]];
}

// One component of a classic path as a POSIX component: empty goes up a folder, '/' becomes ':'.
static NSString* posixComponent(NSString* name) {
    if ([name length] == 0)
        return @"..";
    return [name stringByReplacingOccurrencesOfString:@"/" withString:@":"];
}

// `folder` + '/' + `path`. Joined by hand: GNUstep's path methods would read a name such as "a:b" as a
// Windows drive.
static NSString* joinPath(NSString* folder, NSString* path) {
    if ([path length] == 0)
        return [folder length] == 0 ? @"/" : folder;
    if ([folder hasSuffix:@"/"])
        return [folder stringByAppendingString:path];
    return [NSString stringWithFormat:@"%@/%@", folder, path];
}

// The POSIX form of the classic path `path` (autoreleased): absolute when it names a volume first,
// relative when it starts with ':' or has no ':' at all.
static NSString* posixPathOfClassicPath(NSString* path) {
    NSMutableArray* names = [[[path componentsSeparatedByString:@":"] mutableCopy] autorelease];
    BOOL relative = [names count] == 1 || [[names objectAtIndex:0] length] == 0;
    if ([names count] > 1 && [[names lastObject] length] == 0)
        [names removeLastObject]; // a trailing ':' marks a folder
    NSMutableArray* posix = [NSMutableArray array];
    NSUInteger first = (relative && [[names objectAtIndex:0] length] > 0) ? 0 : 1;
    for (NSUInteger i = first; i < [names count]; ++i)
        [posix addObject:posixComponent([names objectAtIndex:i])];
    NSString* joined = [posix componentsJoinedByString:@"/"];
    return relative ? joined : joinPath(volumeFolder([names objectAtIndex:0]), joined);
}

// The folder a relative path is resolved against: the base URL's path or the current folder.
static NSString* baseFolder(CFURLRef baseURL) {
    if (baseURL != NULL)
        return [(NSURL*)baseURL path];
    return [[NSFileManager defaultManager] currentDirectoryPath];
}

static NSString* absolutePath(NSString* path, CFURLRef baseURL) {
    if ([path hasPrefix:@"/"])
        return path;
    return joinPath(baseFolder(baseURL), path);
}

CFURLRef CFURLCreateWithFileSystemPathRelativeToBase(CFAllocatorRef, CFStringRef filePath,
                                                     CFURLPathStyle pathStyle, Boolean isDirectory,
                                                     CFURLRef baseURL) {
    if (filePath == NULL || CFStringGetLength(filePath) == 0 || pathStyle == kCFURLWindowsPathStyle)
        return NULL;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSString* path = (NSString*)filePath;
    if (pathStyle == kCFURLHFSPathStyle)
        path = posixPathOfClassicPath(path);
    NSURL* url = [[NSURL alloc] initFileURLWithPath:absolutePath(path, baseURL)
                                        isDirectory:isDirectory ? YES : NO];
    [pool release];
    return (CFURLRef)url;
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef filePath,
                                       CFURLPathStyle pathStyle, Boolean isDirectory) {
    return CFURLCreateWithFileSystemPathRelativeToBase(allocator, filePath, pathStyle, isDirectory, NULL);
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, const UInt8* buffer,
                                                 CFIndex bufLen, Boolean isDirectory) {
    CFStringRef path = CFStringCreateWithBytes(allocator, buffer, bufLen, kCFStringEncodingUTF8, false);
    CFURLRef url = CFURLCreateWithFileSystemPath(allocator, path, kCFURLPOSIXPathStyle, isDirectory);
    if (path != NULL)
        CFRelease(path);
    return url;
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer, CFIndex maxBufLen) {
    if (url == NULL || buffer == NULL || maxBufLen <= 0)
        return false;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    const char* path = [[(NSURL*)url path] fileSystemRepresentation];
    size_t length = path == NULL ? 0 : strlen(path);
    bool fits = path != NULL && (CFIndex)length + 1 <= maxBufLen;
    if (fits)
        memcpy(buffer, path, length + 1);
    [pool release];
    return fits;
}
