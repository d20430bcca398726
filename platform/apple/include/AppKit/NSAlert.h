// AppKit stand-in: the alert panel. Running it asks the desktop driver (KalvetDesktop.h) what the
// person does; without a driver the first button is pressed at once.
#pragma once

#import <Foundation/Foundation.h>

#import <AppKit/NSApplication.h>
#import <AppKit/NSButton.h>
#import <AppKit/NSImage.h>
#import <AppKit/NSWindow.h>

enum {
    NSAlertFirstButtonReturn = 1000,
    NSAlertSecondButtonReturn = 1001,
    NSAlertThirdButtonReturn = 1002,
};

@interface NSAlert : NSObject {
    NSString* mMessageText;
    NSString* mInformativeText;
    NSImage* mIcon;
    NSMutableArray* mButtons;
    NSWindow* mWindow;
}
- (NSString*)messageText; // "Alert" until set, as on a Mac
- (void)setMessageText:(NSString*)messageText;
- (NSString*)informativeText; // "" until set
- (void)setInformativeText:(NSString*)informativeText;
// nil: the application's icon.
- (NSImage*)icon;
- (void)setIcon:(NSImage*)icon;
// Adds a button at the left of those there. Its tag is NSAlertFirstButtonReturn plus its position; the
// first button's key equivalent is Return and a button titled "Cancel" gets Escape.
- (NSButton*)addButtonWithTitle:(NSString*)title;
- (NSArray*)buttons;
// The alert's panel; its title is the alert's window title.
- (NSWindow*)window;
// Shows the alert application-modally and returns the tag of the button pressed. Escape and
// Command-period press the button whose key equivalent is Escape; an alert without one ignores them
// and stays up until a button is pressed, as on macOS. An alert without buttons gets an "OK" button
// first, as on macOS.
- (NSModalResponse)runModal;
@end
