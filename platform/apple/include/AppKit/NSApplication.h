// AppKit stand-in: the application object, its current event and the responses of modal sessions.
#pragma once

#import <Foundation/Foundation.h>

#import <AppKit/AppKitDefines.h>
#import <AppKit/NSEvent.h>

typedef NSInteger NSModalResponse;
enum {
    NSModalResponseOK = 1,
    NSModalResponseCancel = 0,
    NSModalResponseStop = -1000,
    NSModalResponseAbort = -1001,
    NSModalResponseContinue = -1002,
};

@class NSWindow;

@interface NSApplication : NSObject {
    NSEvent* mCurrentEvent;
    NSWindow* mMainWindow;
}
// The one application object, made on first use; NSApp is set to it.
+ (NSApplication*)sharedApplication;
// The event being handled, as the host set it through KalvetDesktop::setCurrentEvent; nil for none.
- (NSEvent*)currentEvent;
// The application's main window, made with the application.
- (NSWindow*)mainWindow;
@end

// The shared application; nil until it is made.
APPKIT_EXTERN id NSApp;
