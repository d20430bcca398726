// Menus of the AppKit stand-in: items with their titles, states and actions, and context menus shown
// to the pop-up chooser the host installed.
#import <AppKit/NSEvent.h>
#import <AppKit/NSMenu.h>
#import <AppKit/NSView.h>

#include <AppKit/KalvetDesktop.h>

#include <string>

@implementation NSMenuItem
- (id)initWithTitle:(NSString*)title action:(SEL)action keyEquivalent:(NSString*)keyEquivalent {
    if (title == nil || keyEquivalent == nil) {
        [self release];
        [NSException raise:NSInvalidArgumentException format:@"NSMenuItem: nil title or key equivalent"];
    }
    self = [super init];
    if (self != nil) {
        mTitle = [title copy];
        mAction = action;
        mKeyEquivalent = [keyEquivalent copy];
        mEnabled = YES;
    }
    return self;
}
- (void)dealloc {
    [mTitle release];
    [mKeyEquivalent release];
    [mRepresentedObject release];
    [super dealloc];
}
- (NSString*)title {
    return mTitle;
}
- (SEL)action {
    return mAction;
}
- (NSString*)keyEquivalent {
    return mKeyEquivalent;
}
- (id)target {
    return mTarget;
}
- (void)setTarget:(id)target {
    mTarget = target;
}
- (id)representedObject {
    return mRepresentedObject;
}
- (void)setRepresentedObject:(id)object {
    [object retain];
    [mRepresentedObject release];
    mRepresentedObject = object;
}
- (NSControlStateValue)state {
    return mState;
}
- (void)setState:(NSControlStateValue)state {
    mState = state;
}
- (BOOL)isEnabled {
    return mEnabled;
}
- (void)setEnabled:(BOOL)enabled {
    mEnabled = enabled;
}
@end

@implementation NSMenu
- (id)initWithTitle:(NSString*)title {
    self = [super init];
    if (self != nil) {
        mTitle = [(title != nil ? title : @"") copy];
        mItems = [[NSMutableArray alloc] init];
    }
    return self;
}
- (id)init {
    return [self initWithTitle:@""];
}
- (void)dealloc {
    [mTitle release];
    [mItems release];
    [super dealloc];
}
- (NSString*)title {
    return mTitle;
}
- (void)addItem:(NSMenuItem*)item {
    if (item == nil)
        [NSException raise:NSInvalidArgumentException format:@"NSMenu addItem: nil item"];
    [mItems addObject:item];
}
- (NSArray*)itemArray {
    return [NSArray arrayWithArray:mItems];
}
- (NSInteger)numberOfItems {
    return (NSInteger)[mItems count];
}
+ (void)popUpContextMenu:(NSMenu*)menu withEvent:(NSEvent*)event forView:(NSView*)view {
    if (menu == nil || event == nil || view == nil)
        return;
    KalvetDesktop::PopUpMenu shown;
    for (NSUInteger index = 0; index < [menu->mItems count]; ++index) {
        NSMenuItem* item = [menu->mItems objectAtIndex:index];
        KalvetDesktop::PopUpEntry entry;
        entry.title = [[item title] UTF8String];
        entry.checked = [item state] == NSControlStateValueOn;
        entry.enabled = [item isEnabled] == YES;
        shown.entries.push_back(entry);
    }
    KalvetDesktop::PopUpChooser* chooser = KalvetDesktop::installedPopUpChooser();
    int chosen = chooser != nullptr ? chooser->choosePopUpEntry(shown) : -1;
    if (chosen < 0 || static_cast<size_t>(chosen) >= shown.entries.size() || !shown.entries[chosen].enabled)
        return;
    // The menu is closed before the action runs, as AppKit closes a menu before it sends the action.
    NSMenuItem* item = [[menu->mItems objectAtIndex:(NSUInteger)chosen] retain];
    id target = [item target];
    SEL action = [item action];
    if (target != nil && action != NULL && [target respondsToSelector:action])
        [target performSelector:action withObject:item];
    [item release];
}
@end
