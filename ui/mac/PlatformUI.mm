// The macOS platform utilities: Core Foundation run-loop timers, string-table lookups of platform
// strings, bundle resources and AppKit images.
#import <AppKit/AppKit.h>

#include "ui/mac/PlatformUI.h"

#include "foundation/MyAlloc.h"
#include "foundation/mac/ResourceBundle.h"
#include "resources/StringTable.h"

namespace {

// What a timer of runTimerProc carries until it fires.
struct TimerRecord {
    TimerProc procedure;
    void* data;
};

void fireTimerRecord(CFRunLoopTimerRef, void* info) {
    TimerRecord* record = static_cast<TimerRecord*>(info);
    TimerProc procedure = record->procedure;
    void* data = record->data;
    // Freed before the call: a host exception that leaves the procedure must not leak it.
    myfree(record);
    if (procedure != nullptr)
        procedure(data);
}

// True when `character` is one of the marks that stay outside a key: ':', '…' and '?'.
bool isTitleMark(UniChar character) {
    return character == ':' || character == 0x2026 || character == '?';
}

} // namespace

void runTimerProc(TimerProc procedure, double seconds, void* data) {
    TimerRecord* record = static_cast<TimerRecord*>(myalloc(1, sizeof(TimerRecord)));
    if (record == nullptr)
        return;
    record->procedure = procedure;
    record->data = data;
    CFRunLoopTimerContext context = {0, record, NULL, NULL, NULL};
    CFRunLoopTimerRef timer = CFRunLoopTimerCreate(kCFAllocatorDefault, CFAbsoluteTimeGetCurrent() + seconds,
                                                   0, 0, 0, &fireTimerRecord, &context);
    if (timer == NULL) {
        myfree(record);
        return;
    }
    // The run loop keeps the timer until it has fired.
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopDefaultMode);
    CFRelease(timer);
}

CFStringRef localizedString(CFStringRef text) {
    CFIndex length = CFStringGetLength(text);
    if (length == 0)
        return text;
    UniChar last = CFStringGetCharacterAtIndex(text, length - 1);
    if (!isTitleMark(last))
        return stringForKey(text, text);
    NSString* mark = [(NSString*)text substringFromIndex:(NSUInteger)(length - 1)];
    NSString* key = [(NSString*)text substringToIndex:(NSUInteger)(length - 1)];
    NSString* found = (NSString*)stringForKey((CFStringRef)key, (CFStringRef)key);
    return (CFStringRef)[found stringByAppendingString:mark];
}

CFStringRef pathForResource(CFStringRef name, CFStringRef type) {
    if (gBundleRef == NULL)
        return NULL;
    CFURLRef url = CFBundleCopyResourceURL(gBundleRef, name, type, NULL);
    if (url == NULL)
        return NULL;
    NSString* path = [[[(NSURL*)url path] copy] autorelease];
    CFRelease(url);
    return (CFStringRef)path;
}

NSImage* imageWithPath(CFStringRef path) {
    if (path == NULL)
        return nil;
    return [[[NSImage alloc] initWithContentsOfFile:(NSString*)path] autorelease];
}
