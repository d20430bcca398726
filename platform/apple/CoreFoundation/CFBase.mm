// Retain counting, strings and URLs of the Core Foundation stand-in, over GNUstep Foundation.
#import <Foundation/Foundation.h>

#include <CoreFoundation/CoreFoundation.h>

#include <string.h>

static NSStringEncoding nsEncoding(CFStringEncoding encoding) {
    switch (encoding) {
    case kCFStringEncodingMacRoman:
        return NSMacOSRomanStringEncoding;
    case kCFStringEncodingUTF8:
        return NSUTF8StringEncoding;
    default:
        return (NSStringEncoding)0;
    }
}

CFTypeRef CFRetain(CFTypeRef object) {
    if (object != NULL)
        [(id)object retain];
    return object;
}

void CFRelease(CFTypeRef object) {
    if (object != NULL)
        [(id)object release];
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
    NSStringEncoding ns = nsEncoding(encoding);
    if (text == NULL || ns == (NSStringEncoding)0)
        return NULL;
    // Strict: bytes that are not valid in the encoding give no string.
    NSString* string = [[NSString alloc] initWithBytes:text length:strlen(text) encoding:ns];
    return (CFStringRef)string;
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
    NSStringEncoding ns = nsEncoding(encoding);
    if (string == NULL || buffer == NULL || bufferSize <= 0 || ns == (NSStringEncoding)0)
        return false;
    NSData* bytes = [(NSString*)string dataUsingEncoding:ns allowLossyConversion:NO];
    if (bytes == nil || (CFIndex)[bytes length] + 1 > bufferSize)
        return false;
    NSUInteger length = [bytes length];
    memcpy(buffer, [bytes bytes], length);
    buffer[length] = '\0';
    return true;
}

CFIndex CFStringGetLength(CFStringRef string) {
    return string == NULL ? 0 : (CFIndex)[(NSString*)string length];
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const uint8_t* path, CFIndex length,
                                                 Boolean isDirectory) {
    if (path == NULL || length < 0)
        return NULL;
    NSString* text = [[NSString alloc] initWithBytes:path
                                              length:(NSUInteger)length
                                            encoding:NSUTF8StringEncoding];
    [text autorelease];
    if (text == nil)
        return NULL;
    NSURL* url = [[NSURL alloc] initFileURLWithPath:text isDirectory:isDirectory ? YES : NO];
    return (CFURLRef)url;
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, uint8_t* buffer, CFIndex maxLength) {
    if (url == NULL || buffer == NULL || maxLength <= 0)
        return false;
    const char* path = [[(NSURL*)url path] fileSystemRepresentation];
    if (path == NULL || (CFIndex)strlen(path) + 1 > maxLength)
        return false;
    memcpy(buffer, path, strlen(path) + 1);
    return true;
}
