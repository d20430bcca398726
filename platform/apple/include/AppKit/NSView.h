// AppKit stand-in: a view is only a place a context menu can be shown over; nothing is drawn.
#pragma once

#import <Foundation/Foundation.h>

@class NSWindow;

@interface NSView : NSObject {
    NSWindow* mWindow; // not retained: the window owns its content view
}
- (NSWindow*)window;
@end
