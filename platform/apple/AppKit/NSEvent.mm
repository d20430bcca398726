// Events of the AppKit stand-in: made by the host for the click it hands to the plug-in.
#import <AppKit/NSEvent.h>
#import <AppKit/NSWindow.h>

@implementation NSEvent
+ (NSEvent*)mouseEventWithType:(NSEventType)type
                      location:(NSPoint)location
                 modifierFlags:(NSEventModifierFlags)flags
                     timestamp:(NSTimeInterval)time
                  windowNumber:(NSInteger)windowNumber
                       context:(id)context
                   eventNumber:(NSInteger)eventNumber
                    clickCount:(NSInteger)clickCount
                      pressure:(float)pressure {
    (void)windowNumber, (void)context, (void)eventNumber, (void)clickCount, (void)pressure;
    NSEvent* event = [[[NSEvent alloc] init] autorelease];
    event->mType = type;
    event->mLocation = location;
    event->mModifierFlags = flags;
    event->mTimestamp = time;
    return event;
}
- (NSEventType)type {
    return mType;
}
- (NSPoint)locationInWindow {
    return mLocation;
}
- (NSEventModifierFlags)modifierFlags {
    return mModifierFlags;
}
- (NSTimeInterval)timestamp {
    return mTimestamp;
}
- (NSInteger)windowNumber {
    return 0;
}
- (NSWindow*)window {
    return mWindow;
}
- (void)dealloc {
    [mWindow release];
    [super dealloc];
}
- (void)kv_setWindow:(NSWindow*)window {
    [window retain];
    [mWindow release];
    mWindow = window;
}
@end
