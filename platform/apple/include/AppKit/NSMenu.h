// AppKit stand-in: menus and their items, enough for a context menu. There is no screen: a context
// menu is handed to the pop-up chooser the host installed (KalvetDesktop.h), which says which entry a
// person picks, if any; the chosen item then sends its action to its target, as AppKit does.
#pragma once

#import <Foundation/Foundation.h>

@class NSEvent;
@class NSView;

typedef NSInteger NSControlStateValue;
enum {
    NSControlStateValueMixed = -1,
    NSControlStateValueOff = 0,
    NSControlStateValueOn = 1,
};

@interface NSMenuItem : NSObject {
    NSString* mTitle;
    SEL mAction;
    NSString* mKeyEquivalent;
    id mTarget; // not retained, as in AppKit
    id mRepresentedObject;
    NSControlStateValue mState;
    BOOL mEnabled;
}
// Raises NSInvalidArgumentException for a nil title or key equivalent, as AppKit does.
- (id)initWithTitle:(NSString*)title action:(SEL)action keyEquivalent:(NSString*)keyEquivalent;
- (NSString*)title;
- (SEL)action;
- (NSString*)keyEquivalent;
- (id)target;
- (void)setTarget:(id)target;
- (id)representedObject;
- (void)setRepresentedObject:(id)object;
- (NSControlStateValue)state;
- (void)setState:(NSControlStateValue)state;
- (BOOL)isEnabled;
- (void)setEnabled:(BOOL)enabled;
@end

@interface NSMenu : NSObject {
    NSString* mTitle;
    NSMutableArray* mItems;
}
- (id)initWithTitle:(NSString*)title;
- (NSString*)title;
- (void)addItem:(NSMenuItem*)item;
- (NSArray*)itemArray;
- (NSInteger)numberOfItems;
// Shows `menu` as a context menu for `event` over `view` and returns once it is closed, after the chosen
// item's action has run. Without an event or a view nothing is shown.
+ (void)popUpContextMenu:(NSMenu*)menu withEvent:(NSEvent*)event forView:(NSView*)view;
@end
