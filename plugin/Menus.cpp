#include "plugin/Menus.h"

#include "acro/AcroHelpers.h"
#include "display/TrimBoxOverlay.h"
#include "foundation/MyStr.h"
#include "plugin/CommandList.h"
#include "plugin/Commands.h"
#include "foundation/PluginGlobals.h"
#include "sdk/HostCalls.h"

#include <stdint.h>

namespace {

constexpr char kSubmenuName[] = "KALVET:kalvet";
// Menu titles are NUL-terminated 8-bit text of at most 63 bytes.
constexpr size_t kMenuTitleSize = 64;
// Flags of the plug-in's command items.
constexpr ASUns16 kCommandItemFlags = 2;

// The "Show TrimBox" item's compute-marked procedure.
ASBool ACCB1 isShowTrimBoxMarked(void*) {
    return getShowTrimBox();
}

// Adds the items the command list puts in `which`, in their order, at the end of `menu`. The items that
// are grey without a document share one compute-enabled callback, made before the first of them.
void addItemsOf(AVMenu menu, CommandMenu which) {
    AVComputeEnabledProc enabled = nullptr;
    for (int position = 0; const KalvetCommand* command = commandInMenu(which, position); ++position) {
        if (command->state == kGreyWithoutDocument && enabled == nullptr)
            enabled = ASCallbackCreateProto(AVComputeEnabledProc, &isDocActive);
        AVComputeMarkedProc marked = command->state == kCheckedWhileTrimBoxShown
                                         ? ASCallbackCreateProto(AVComputeMarkedProc, &isShowTrimBoxMarked)
                                         : nullptr;
        addMenuItem(menu, command->number, command->itemName,
                    command->state == kGreyWithoutDocument ? enabled : nullptr, marked);
    }
}

void addSubmenu(AVMenu editMenu) {
    avMenuAddSeparator(editMenu);
    AVMenu submenu = AVMenuNew(kProductName, kSubmenuName, gExtensionID);
    AVMenuItem opener =
        AVMenuItemNew(kProductName, kSubmenuName, submenu, false, 0, 0, nullptr, gExtensionID);
    AVMenuAddMenuItem(editMenu, opener, APPEND_MENUITEM);
    // The host keeps the item that opens the submenu; the plug-in keeps no reference to either.
    AVMenuItemRelease(opener);
    AVMenuRelease(submenu);

    addItemsOf(submenu, kKalvetSubmenu);
}

} // namespace

ASBool ACCB1 isDocActive(void*) {
    return AVAppGetActiveDoc() != nullptr;
}

void addMenuItem(AVMenu menu, ASInt32 command, const char* name, AVComputeEnabledProc enableProc,
                 AVComputeMarkedProc markedProc) {
    char title[kMenuTitleSize] = {0};
    MyStr(getCmdStr(command), true).getString(title, sizeof title, kHostEncoding);
    AVMenuItem item = AVMenuItemNew(title, name, nullptr, false, 0, kCommandItemFlags, nullptr, gExtensionID);
    AVMenuItemSetExecuteProc(item, ASCallbackCreateProto(AVExecuteProc, &doKalvetProc),
                             reinterpret_cast<void*>(static_cast<intptr_t>(command)));
    if (enableProc != nullptr)
        AVMenuItemSetComputeEnabledProc(item, enableProc, item);
    if (markedProc != nullptr)
        AVMenuItemSetComputeMarkedProc(item, markedProc, nullptr);
    AVMenuAddMenuItem(menu, item, APPEND_MENUITEM);
    AVMenuItemRelease(item);
}

void setupMenus() {
    AVMenubar menubar = AVAppGetMenubar();
    AVMenu editMenu = AVMenubarAcquireMenuByName(menubar, "Edit");
    if (editMenu != nullptr) {
        addSubmenu(editMenu);
        AVMenuRelease(editMenu);
    }
    AVMenu aboutMenu = AVMenubarAcquireMenuByName(menubar, "AboutExtensions");
    if (aboutMenu != nullptr) {
        addItemsOf(aboutMenu, kAboutExtensionsMenu);
        AVMenuRelease(aboutMenu);
    }
}
