// The macOS half of the message boxes: the two text slots as Core Foundation strings, shown in an
// AppKit alert titled with the product name and carrying the maker's icon.
#import <AppKit/AppKit.h>

#include "ui/MsgBoxPlatform.h"
#include "ui/mac/PlatformUI.h"

#include "foundation/MyStr.h"
#include "foundation/PluginGlobals.h"
#include "resources/StringTable.h"

namespace {

CFStringRef gMessageSlot = NULL;
CFStringRef gInformativeSlot = NULL;

// Replaces the string in `slot` by a string of `utf8` (none when it is not valid UTF-8).
void fillSlot(CFStringRef& slot, const char* utf8) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    CFStringRef string = stringWithCString(utf8);
    if (string != NULL)
        CFRetain(string);
    if (slot != NULL)
        CFRelease(slot);
    slot = string;
    [pool release];
}

void emptySlot(CFStringRef& slot) {
    if (slot != NULL)
        CFRelease(slot);
    slot = NULL;
}

void emptySlots() {
    emptySlot(gMessageSlot);
    emptySlot(gInformativeSlot);
}

} // namespace

void setMessageSlot(const char* utf8) {
    fillSlot(gMessageSlot, utf8);
}

void setInformativeSlot(const char* utf8) {
    fillSlot(gInformativeSlot, utf8);
}

ASInt16 showMessageBox() {
    // What the box makes for itself goes when the box ends, not at the end of the host's event.
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSBeep();
    // Without a string table the key itself is the label, as every lookup gives it.
    NSString* buttonTitle = (NSString*)stringForKey(CFSTR("ok"), CFSTR("ok"));
    NSAlert* alert = [[NSAlert alloc] init];
    // An empty slot (text that was not UTF-8) shows an empty message: an alert whose message text is
    // never set says "Alert".
    [alert setMessageText:gMessageSlot != NULL ? (NSString*)gMessageSlot : @""];
    [alert addButtonWithTitle:buttonTitle];
    [alert setInformativeText:gInformativeSlot != NULL ? (NSString*)gInformativeSlot : @""];
    [alert setIcon:imageWithPath(pathForResource(CFSTR("Brnh"), CFSTR("png")))];
    [[alert window] setTitle:(NSString*)stringWithCString(kProductName)];
    NSModalResponse response = NSModalResponseCancel;
    try {
        response = [alert runModal];
    } catch (...) {
        // runModal raises only where a test's desktop stand-in presses a button the alert lacks, or
        // never presses one; the box still leaves nothing behind.
        [alert release];
        emptySlots();
        [pool release];
        throw;
    }
    [alert release];
    emptySlots();
    [pool release];
    return response == NSAlertFirstButtonReturn ? 1 : 2;
}
