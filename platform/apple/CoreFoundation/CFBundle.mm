// Bundles of the Core Foundation stand-in. GNUstep's NSBundle expects GNUstep's own layout, so the
// stand-in reads the macOS layout itself: Contents/Info.plist, Contents/Resources, Contents/MacOS.
#import <Foundation/Foundation.h>

#include <CoreFoundation/CoreFoundation.h>

#include "XmlPropertyList.h"

@interface KVBundle : NSObject {
    NSString* mPath;
    NSDictionary* mInfo;
}
- (id)initWithPath:(NSString*)path;
- (NSString*)path;
- (NSString*)identifier;
- (id)infoValue:(NSString*)key;
- (NSString*)executablePath;
- (NSString*)resourcePathFor:(NSString*)name type:(NSString*)type subdirectory:(NSString*)subdirectory;
@end

@implementation KVBundle
- (id)initWithPath:(NSString*)path {
    if ((self = [super init]) != nil) {
        mPath = [path copy];
        NSString* infoPath =
            [[mPath stringByAppendingPathComponent:@"Contents"] stringByAppendingPathComponent:@"Info.plist"];
        // The common XML kind through the quick reader; anything else as GNUstep reads it.
        id info = kalvetReadXmlPropertyList([NSData dataWithContentsOfFile:infoPath]);
        if ([info isKindOfClass:[NSDictionary class]])
            mInfo = [info retain];
        else
            mInfo = [[NSDictionary alloc] initWithContentsOfFile:infoPath];
    }
    return self;
}
- (void)dealloc {
    [mPath release];
    [mInfo release];
    [super dealloc];
}
- (NSString*)path {
    return mPath;
}
- (NSString*)identifier {
    return [mInfo objectForKey:@"CFBundleIdentifier"];
}
- (id)infoValue:(NSString*)key {
    return [mInfo objectForKey:key];
}
- (NSString*)executablePath {
    NSString* name = [mInfo objectForKey:@"CFBundleExecutable"];
    if (name == nil)
        name = [[mPath lastPathComponent] stringByDeletingPathExtension];
    return [[[mPath stringByAppendingPathComponent:@"Contents"] stringByAppendingPathComponent:@"MacOS"]
        stringByAppendingPathComponent:name];
}
- (NSString*)resourcePathFor:(NSString*)name type:(NSString*)type subdirectory:(NSString*)subdirectory {
    NSString* folder =
        [[mPath stringByAppendingPathComponent:@"Contents"] stringByAppendingPathComponent:@"Resources"];
    if (subdirectory != nil)
        folder = [folder stringByAppendingPathComponent:subdirectory];
    NSString* file = name;
    if (type != nil && [type length] > 0)
        file = [name stringByAppendingPathExtension:type];
    NSString* path = [folder stringByAppendingPathComponent:file];
    BOOL isFolder = NO;
    if (![[NSFileManager defaultManager] fileExistsAtPath:path isDirectory:&isFolder] || isFolder)
        return nil;
    return path;
}
@end

// Every bundle made, by its folder: bundles are unique per folder and live as long as the process.
static NSMutableDictionary* knownBundles(void) {
    static NSMutableDictionary* bundles = nil;
    if (bundles == nil)
        bundles = [[NSMutableDictionary alloc] init];
    return bundles;
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL) {
    if (bundleURL == NULL)
        return NULL;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSString* path = [[(NSURL*)bundleURL path] stringByStandardizingPath];
    KVBundle* bundle = [knownBundles() objectForKey:path];
    BOOL isFolder = NO;
    if (bundle == nil && [[NSFileManager defaultManager] fileExistsAtPath:path isDirectory:&isFolder] &&
        isFolder) {
        bundle = [[[KVBundle alloc] initWithPath:path] autorelease];
        [knownBundles() setObject:bundle forKey:path];
    }
    [bundle retain];
    [pool release];
    return (CFBundleRef)bundle;
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID) {
    if (bundleID == NULL)
        return NULL;
    NSEnumerator* bundles = [knownBundles() objectEnumerator];
    KVBundle* bundle;
    while ((bundle = [bundles nextObject]) != nil)
        if ([[bundle identifier] isEqualToString:(NSString*)bundleID])
            return (CFBundleRef)bundle;
    return NULL;
}

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) {
    return bundle == NULL ? NULL : (CFStringRef)[(KVBundle*)bundle identifier];
}

CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key) {
    if (bundle == NULL || key == NULL)
        return NULL;
    return (CFTypeRef)[(KVBundle*)bundle infoValue:(NSString*)key];
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) {
    if (bundle == NULL)
        return NULL;
    NSURL* url = [[NSURL alloc] initFileURLWithPath:[(KVBundle*)bundle path] isDirectory:YES];
    return (CFURLRef)url;
}

CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle) {
    if (bundle == NULL)
        return NULL;
    NSURL* url = [[NSURL alloc] initFileURLWithPath:[(KVBundle*)bundle executablePath] isDirectory:NO];
    return (CFURLRef)url;
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName) {
    if (bundle == NULL || resourceName == NULL)
        return NULL;
    NSString* path = [(KVBundle*)bundle resourcePathFor:(NSString*)resourceName
                                                   type:(NSString*)resourceType
                                           subdirectory:(NSString*)subDirName];
    if (path == nil)
        return NULL;
    NSURL* url = [[NSURL alloc] initFileURLWithPath:path isDirectory:NO];
    return (CFURLRef)url;
}
