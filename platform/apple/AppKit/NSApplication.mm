// The application object of the AppKit stand-in, and the current event the host sets on it.
#import <AppKit/NSApplication.h>
#import <AppKit/NSWindow.h>

#include <AppKit/KalvetDesktop.h>

id NSApp = nil;

@interface NSApplication (KalvetDesktop)
- (void)kv_setCurrentEvent:(NSEvent*)event;
@end

@interface NSEvent (KalvetDesktop)
- (void)kv_setWindow:(NSWindow*)window;
@end

@implementation NSApplication
+ (NSApplication*)sharedApplication {
    if (NSApp == nil)
        NSApp = [[NSApplication alloc] init];
    return NSApp;
}
- (void)dealloc {
    [mMainWindow release];
    [mCurrentEvent release];
    [super dealloc];
}
- (NSEvent*)currentEvent {
    return mCurrentEvent;
}
- (NSWindow*)mainWindow {
    if (mMainWindow == nil)
        mMainWindow = [[NSWindow alloc] init];
    return mMainWindow;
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
        if (event->inWindow)
            [made kv_setWindow:[[NSApplication sharedApplication] mainWindow]];
    }
    [[NSApplication sharedApplication] kv_setCurrentEvent:made];
    [pool release];
}

} // namespace KalvetDesktop
