// The application object of the AppKit stand-in, and the current event the host sets on it.
#import <AppKit/NSApplication.h>

#include <AppKit/KalvetDesktop.h>

id NSApp = nil;

@interface NSApplication (KalvetDesktop)
- (void)kv_setCurrentEvent:(NSEvent*)event;
@end

@implementation NSApplication
+ (NSApplication*)sharedApplication {
    if (NSApp == nil)
        NSApp = [[NSApplication alloc] init];
    return NSApp;
}
- (void)dealloc {
    [mCurrentEvent release];
    [super dealloc];
}
- (NSEvent*)currentEvent {
    return mCurrentEvent;
}
- (void)kv_setCurrentEvent:(NSEvent*)event {
    [event retain];
    [mCurrentEvent release];
    mCurrentEvent = event;
}
@end

namespace KalvetDesktop {

void setCurrentEvent(const MouseEvent* event) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSEvent* made = nil;
    if (event != nullptr) {
        NSEventType type = event->type == MouseEvent::Type::rightMouseDown ? NSEventTypeRightMouseDown
                                                                           : NSEventTypeLeftMouseDown;
        made = [NSEvent mouseEventWithType:type
                                  location:NSMakePoint(event->x, event->y)
                             modifierFlags:event->modifierFlags
                                 timestamp:[[NSProcessInfo processInfo] systemUptime]
                              windowNumber:0
                                   context:nil
                               eventNumber:0
                                clickCount:1
                                  pressure:1];
    }
    [[NSApplication sharedApplication] kv_setCurrentEvent:made];
    [pool release];
}

} // namespace KalvetDesktop
