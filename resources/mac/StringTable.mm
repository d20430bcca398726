// The macOS half of the string tables: the resource loader, which reads files in the Resources folder
// of the plug-in's bundle (gBundleRef), named name + suffix with the resource type as their extension;
// and stringForKey, the lookup that hands out a platform string: the key's whole text, without the
// 250-byte cut of getString, for titles that go straight to AppKit.
#import <Foundation/Foundation.h>

#include "foundation/MyAlloc.h"
#include "foundation/Paths.h"
#include "foundation/mac/ResourceBundle.h"
#include "resources/StringTable.h"
#include "resources/XmlReader.h"

#include <CoreFoundation/CoreFoundation.h>

#include <string.h>

namespace {

// The bytes of the bundle's resource file `name` of `type`, autoreleased; nil when there is none.
NSData* readBundleResource(NSString* name, NSString* type) {
    CFURLRef url = CFBundleCopyResourceURL(gBundleRef, (CFStringRef)name, (CFStringRef)type, NULL);
    if (url == NULL)
        return nil;
    char path[kPathSize] = {0};
    Boolean havePath = CFURLGetFileSystemRepresentation(url, true, (uint8_t*)path, sizeof path);
    CFRelease(url);
    if (!havePath)
        return nil;
    NSString* file = [[NSFileManager defaultManager] stringWithFileSystemRepresentation:path
                                                                                 length:strlen(path)];
    return [NSData dataWithContentsOfFile:file];
}

} // namespace

char* getResourceData(const char* name, const char* suffix, const char* type) {
    if (gBundleRef == NULL || name == nullptr || type == nullptr)
        return nullptr;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSString* resourceName = [NSString stringWithUTF8String:name];
    if (suffix != nullptr && resourceName != nil)
        resourceName = [resourceName stringByAppendingString:[NSString stringWithUTF8String:suffix]];
    NSString* resourceType = [NSString stringWithUTF8String:type];
    NSData* bytes = nil;
    if (resourceName != nil && resourceType != nil)
        bytes = readBundleResource(resourceName, resourceType);

    char* copy = nullptr;
    if (bytes != nil) {
        // Two spare zero bytes end the copy, so it can be read as text.
        // An empty file has no bytes to point at: its copy is the two zero bytes alone.
        copy = static_cast<char*>(myalloc([bytes length] + 2, 1));
        if (copy != nullptr && [bytes length] > 0)
            memcpy(copy, [bytes bytes], [bytes length]);
    }
    [pool release];
    return copy;
}

CFStringRef stringForKey(CFStringRef key, CFStringRef defaultValue) {
    const char* table = loadedStringTable();
    if (table == nullptr || key == NULL)
        return defaultValue;
    // Keys of more than 64 bytes are never found, so a key that does not fit here is simply absent.
    char tag[256] = {0};
    if (!CFStringGetCString(key, tag, sizeof tag, kCFStringEncodingUTF8))
        return defaultValue;
    char* text = getXMLData(table, tag);
    if (text == nullptr)
        return defaultValue;
    NSString* string = [[[NSString alloc] initWithUTF8String:text] autorelease];
    myfree(text);
    // Bytes that are not UTF-8 give no string; the default is shown instead.
    return string != nil ? (CFStringRef)string : defaultValue;
}
