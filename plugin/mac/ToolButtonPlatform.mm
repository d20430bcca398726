// The macOS half of the tool button: the icon from "Kalvet.png" in the bundle's resources, read
// through the host's file system, handed over on the first turn of the run loop by hosts above version
// 14; and the pop-up menu of commands, an AppKit context menu driven by MyMenuController.
#import <AppKit/AppKit.h>

#include "plugin/ToolButtonPlatform.h"
#include "plugin/ToolButton.h"

#include "display/TrimBoxOverlay.h"
#include "foundation/MyStr.h"
#include "plugin/CommandList.h"
#include "plugin/Commands.h"
#include "foundation/PluginGlobals.h"
#include "plugin/mac/PluginBundle.h"
#include "sdk/HostCalls.h"
#include "ui/mac/PlatformUI.h"

// The target of the pop-up's entries: builds the menu, shows it and runs the entry chosen.
@interface MyMenuController : NSObject
+ (MyMenuController*)menuController;
- (void)popupContextMenu;
- (void)addToMenu:(NSMenu*)menu title:(NSString*)title cmd:(int)command state:(NSInteger)state;
- (void)doMenuItem:(id)sender;
@end

@implementation MyMenuController
+ (MyMenuController*)menuController {
    return [[[MyMenuController alloc] init] autorelease];
}

- (void)popupContextMenu {
    NSMenu* menu = [[[NSMenu alloc] initWithTitle:@""] autorelease];
    for (int entry = 0; const KalvetCommand* command = commandInPopUp(entry); ++entry)
        [self addToMenu:menu
                  title:[NSString stringWithUTF8String:command->titleKey]
                    cmd:command->number
                  state:command->state == kCheckedWhileTrimBoxShown && getShowTrimBox()
                            ? NSControlStateValueOn
                            : NSControlStateValueOff];
    NSEvent* event = [NSApp currentEvent];
    [NSMenu popUpContextMenu:menu withEvent:event forView:[[event window] contentView]];
}

- (void)addToMenu:(NSMenu*)menu title:(NSString*)title cmd:(int)command state:(NSInteger)state {
    NSString* localized = (NSString*)localizedString((CFStringRef)title);
    NSMenuItem* item = [[[NSMenuItem alloc] initWithTitle:localized
                                                   action:@selector(doMenuItem:)
                                            keyEquivalent:@""] autorelease];
    [item setTarget:self];
    [item setRepresentedObject:[NSNumber numberWithInt:command]];
    [item setState:state];
    [menu addItem:item];
}

- (void)doMenuItem:(id)sender {
    doKalvet([[sender representedObject] intValue]);
}
@end

namespace {

// Host versions above this one get the button's icon only once they have finished starting.
constexpr ASInt16 kLastVersionWithIconAtStart = 14;

void setToolIconLater(void*) {
    AVIcon icon = getToolIcon(kProductName);
    if (icon != nullptr)
        AVToolButtonSetIcon(gToolButton, icon);
}

} // namespace

AVIcon getToolIcon(const char* name) {
    if (gBundleRef == NULL)
        return nullptr;
    CFStringRef resourceName = CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingUTF8);
    if (resourceName == NULL)
        return nullptr;
    CFURLRef url = CFBundleCopyResourceURL(gBundleRef, resourceName, CFSTR("png"), NULL);
    CFRelease(resourceName);
    if (url == NULL)
        return nullptr;
    ASFileSys fileSys = ASGetDefaultFileSys();
    ASPathName path = ASFileSysCreatePathName(fileSys, ASAtomFromString("CFURLRef"), url, nullptr);
    CFRelease(url);
    if (path == nullptr)
        return nullptr;
    ASFile file = nullptr;
    ASErrorCode opened = ASFileSysOpenFile(fileSys, path, ASFILE_READ, &file);
    ASFileSysReleasePath(fileSys, path);
    if (opened != 0 || file == nullptr)
        return nullptr;
    ASInt32 length = ASFileGetEOF(file);
    // The block goes to the stream, and with it to the icon, for the rest of the process.
    char* block = length > 0 ? static_cast<char*>(ASmalloc(static_cast<size_t>(length))) : nullptr;
    ASInt32 read = block != nullptr ? ASFileRead(file, block, length) : 0;
    ASFileClose(file);
    if (block != nullptr && read <= 0)
        ASfree(block);
    if (block == nullptr || read <= 0)
        return nullptr;
    AVIconDataRec image = {ASMemStmRdOpen(block, static_cast<ASUns32>(read)), ASAtomNull};
    return AVAppCreateIconBundle6(kAVIconPNGData, &image, 1);
}

AVIcon toolIconAtCreation() {
    return gVersMajor <= kLastVersionWithIconAtStart ? getToolIcon(kProductName) : nullptr;
}

void completeToolIcon() {
    if (gVersMajor > kLastVersionWithIconAtStart)
        runTimerProc(&setToolIconLater, 0.0, nullptr);
}

void doToolMenu() {
    [[MyMenuController menuController] popupContextMenu];
}
