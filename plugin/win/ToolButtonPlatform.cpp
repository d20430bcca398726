// The Windows half of the tool button: the icon from the PNG resource "KALVET" of the plug-in library,
// and the pop-up menu of commands, a real Win32 pop-up menu at the mouse.
#include "plugin/ToolButtonPlatform.h"

#include "display/TrimBoxOverlay.h"
#include "foundation/MyAlloc.h"
#include "foundation/MyStr.h"
#include "plugin/CommandList.h"
#include "plugin/Commands.h"
#include "plugin/win/PluginHandles.h"
#include "sdk/HostCalls.h"

#include <windows.h>

#include <string.h>

namespace {

// TrackPopupMenu hands back the chosen entry's identifier (0: none) and posts nothing.
constexpr UINT kPopUpFlags = TPM_RETURNCMD | TPM_NONOTIFY;

// An entry's identifier is its command number, so no command numbered 0 can be an entry.
constexpr bool noEntryNumberedZero() {
    for (const KalvetCommand& command : kKalvetCommands)
        if (command.popUpEntry >= 0 && command.number == 0)
            return false;
    return true;
}
static_assert(noEntryNumberedZero(), "the pop-up cannot offer the command numbered 0: 0 means no choice");

void appendEntry(HMENU menu, ASInt32 command, bool checked) {
    MyStr title(getCmdStr(command), true);
    wchar_t* text = title.copyUTF16();
    AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT_PTR>(command),
                text != nullptr ? text : L"");
    myfree(text);
}

} // namespace

AVIcon getToolIcon(const char* name) {
    HRSRC found = FindResourceA(gModuleInstance, name, "PNG");
    if (found == nullptr)
        return nullptr;
    HGLOBAL loaded = LoadResource(gModuleInstance, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(gModuleInstance, found);
    if (bytes == nullptr || size == 0)
        return nullptr;
    // The block goes to the stream, and with it to the icon, for the rest of the process.
    char* block = static_cast<char*>(ASmalloc(size));
    if (block == nullptr)
        return nullptr;
    memcpy(block, bytes, size);
    AVIconDataRec image = {ASMemStmRdOpen(block, size), ASAtomNull};
    return AVAppCreateIconBundle6(kAVIconPNGData, &image, 1);
}

AVIcon toolIconAtCreation() {
    return getToolIcon("Kalvet");
}

void completeToolIcon() {}

void doToolMenu() {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return;
    for (int entry = 0; const KalvetCommand* command = commandInPopUp(entry); ++entry)
        appendEntry(menu, command->number, command->state == kCheckedWhileTrimBoxShown && getShowTrimBox());
    POINT mouse = {0, 0};
    GetCursorPos(&mouse);
    BOOL chosen = TrackPopupMenu(menu, kPopUpFlags, mouse.x, mouse.y, 0, GetActiveWindow(), nullptr);
    // Destroyed before the command runs, so that a host exception ending the command leaks no menu.
    DestroyMenu(menu);
    if (chosen > 0)
        doKalvet(static_cast<ASInt32>(chosen));
}
