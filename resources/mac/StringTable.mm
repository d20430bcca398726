// The macOS half of the resource loader: files in the Resources folder of the plug-in's bundle
// (gBundleRef), named name + suffix with the resource type as their extension.
#import <Foundation/Foundation.h>

#include "foundation/MyAlloc.h"
#include "plugin/mac/PluginBundle.h"
#include "resources/StringTable.h"

#include <CoreFoundation/CoreFoundation.h>

#include <string.h>

namespace {

// The bytes of the bundle's resource file `name` of `type`, autoreleased; nil when there is none.
NSData* readBundleResource(NSString* name, NSString* type) {
    CFURLRef url = CFBundleCopyResourceURL(gBundleRef, (CFStringRef)name, (CFStringRef)type, NULL);
    if (url == NULL)
        return nil;
    char path[1024] = {0};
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
