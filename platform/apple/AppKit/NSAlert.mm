// The alert panel of the AppKit stand-in: runModal shows the alert to the desktop driver, which answers
// for the person.
#import <AppKit/NSAlert.h>

#include <AppKit/KalvetDesktop.h>

#include <stdexcept>
#include <string>

namespace {

std::string utf8(NSString* text) {
    const char* bytes = [text UTF8String];
    return bytes != nullptr ? std::string(bytes) : std::string();
}

KalvetDesktop::Alert shownAlert(NSAlert* alert) {
    KalvetDesktop::Alert shown;
    shown.windowTitle = utf8([[alert window] title]);
    shown.messageText = utf8([alert messageText]);
    shown.informativeText = utf8([alert informativeText]);
    NSArray* buttons = [alert buttons];
    for (NSUInteger i = 0; i < [buttons count]; ++i)
        shown.buttonTitles.push_back(utf8([[buttons objectAtIndex:i] title]));
    NSImage* icon = [alert icon];
    if (icon != nil) {
        shown.hasIcon = true;
        NSArray* representations = [icon representations];
        if ([representations count] > 0) {
            NSImageRep* representation = [representations objectAtIndex:0];
            shown.iconPixelsWide = [representation pixelsWide];
            shown.iconPixelsHigh = [representation pixelsHigh];
        }
    }
    return shown;
}

// Presses of Escape or Command-period on an alert without a Cancel button after which the stand-in
// gives up waiting for a button.
constexpr int kMostIgnoredKeys = 100;

// The button that Escape and Command-period press, or nil.
NSButton* cancelButton(NSArray* buttons) {
    for (NSUInteger i = 0; i < [buttons count]; ++i) {
        NSButton* button = [buttons objectAtIndex:i];
        if ([[button keyEquivalent] isEqualToString:@"\033"])
            return button;
    }
    return nil;
}

} // namespace

@implementation NSAlert
- (id)init {
    if ((self = [super init]) != nil) {
        mButtons = [[NSMutableArray alloc] init];
        mWindow = [[NSWindow alloc] init];
    }
    return self;
}
- (void)dealloc {
    [mMessageText release];
    [mInformativeText release];
    [mIcon release];
    [mButtons release];
    [mWindow release];
    [super dealloc];
}
- (NSString*)messageText {
    // As on a Mac: an alert whose message text was never set says "Alert".
    return mMessageText != nil ? mMessageText : @"Alert";
}
- (void)setMessageText:(NSString*)messageText {
    NSString* copy = [messageText copy];
    [mMessageText release];
    mMessageText = copy;
}
- (NSString*)informativeText {
    return mInformativeText != nil ? mInformativeText : @"";
}
- (void)setInformativeText:(NSString*)informativeText {
    NSString* copy = [informativeText copy];
    [mInformativeText release];
    mInformativeText = copy;
}
- (NSImage*)icon {
    return mIcon;
}
- (void)setIcon:(NSImage*)icon {
    [icon retain];
    [mIcon release];
    mIcon = icon;
}
- (NSButton*)addButtonWithTitle:(NSString*)title {
    NSButton* button = [[[NSButton alloc] init] autorelease];
    [button setTitle:title];
    [button setTag:NSAlertFirstButtonReturn + (NSInteger)[mButtons count]];
    if ([mButtons count] == 0)
        [button setKeyEquivalent:@"\r"];
    else if ([title isEqualToString:@"Cancel"])
        [button setKeyEquivalent:@"\033"];
    [mButtons addObject:button];
    return button;
}
- (NSArray*)buttons {
    return mButtons;
}
- (NSWindow*)window {
    return mWindow;
}
- (NSModalResponse)runModal {
    if ([mButtons count] == 0)
        [self addButtonWithTitle:@"OK"];
    KalvetDesktop::Driver* driver = KalvetDesktop::installedDriver();
    if (driver == nullptr)
        return [[mButtons objectAtIndex:0] tag];
    KalvetDesktop::AlertAnswer answer = driver->answerAlert(shownAlert(self));
    // Escape and Command-period press the button that has Escape as its key equivalent. Without one
    // the alert ignores them, as on a Mac, and stays on screen until the person does something else:
    // the driver is asked again. A driver that only ever presses Escape would keep a Mac waiting for
    // ever; here it is told so.
    for (int ignored = 0; answer.action != KalvetDesktop::AlertAnswer::Action::pressButton; ignored++) {
        NSButton* button = cancelButton(mButtons);
        if (button != nil)
            return [button tag];
        if (ignored == kMostIgnoredKeys)
            throw std::runtime_error("the alert ignores Escape and Command-period: it has no Cancel button, "
                                     "and a Mac would wait for ever");
        answer = driver->answerAlert(shownAlert(self));
    }
    if (answer.button < 0 || (NSUInteger)answer.button >= [mButtons count])
        throw std::out_of_range("the desktop driver pressed button " + std::to_string(answer.button) +
                                " of an alert with " + std::to_string([mButtons count]) + " buttons");
    return [[mButtons objectAtIndex:(NSUInteger)answer.button] tag];
}
@end
