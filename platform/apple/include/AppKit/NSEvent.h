// AppKit stand-in: the few properties of an event that a pop-up menu needs.
#pragma once

#import <Foundation/Foundation.h>

@class NSWindow;

typedef NSUInteger NSEventType;
enum {
    NSEventTypeLeftMouseDown = 1,
    NSEventTypeLeftMouseUp = 2,
    NSEventTypeRightMouseDown = 3,
    NSEventTypeRightMouseUp = 4,
};

typedef NSUInteger NSEventModifierFlags;
enum {
    NSEventModifierFlagShift = 1 << 17,
    NSEventModifierFlagControl = 1 << 18,
    NSEventModifierFlagOption = 1 << 19,
    NSEventModifierFlagCommand = 1 << 20,
};

@interface NSEvent : NSObject {
    NSEventType mType;
    NSPoint mLocation;
    NSEventModifierFlags mModifierFlags;
    NSTimeInterval mTimestamp;
    NSWindow* mWindow;
}
// `location` in the window's coordinates. The factory makes an event of no window (number 0); the other
// arguments of AppKit's factory are accepted and ignored.
+ (NSEvent*)mouseEventWithType:(NSEventType)type
                      location:(NSPoint)location
                 modifierFlags:(NSEventModifierFlags)flags
                     timestamp:(NSTimeInterval)time
                  windowNumber:(NSInteger)windowNumber
                       context:(id)context
                   eventNumber:(NSInteger)eventNumber
                    clickCount:(NSInteger)clickCount
                      pressure:(float)pressure;
- (NSEventType)type;
- (NSPoint)locationInWindow;
- (NSEventModifierFlags)modifierFlags;
- (NSTimeInterval)timestamp;
- (NSInteger)windowNumber;
// The window the event happened in; nil for an event of no window.
- (NSWindow*)window;
@end
