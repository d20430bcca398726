// Menus, menu items, tool bars and tool buttons.
#include "../Host.h"
#include "../HostOperations.h"
#include "../HostPlatform.h"
#include "Handles.h"

#include <algorithm>
#include <cstddef>

namespace host {
namespace ops {

namespace {

// Turns a null text into an empty string, for traces and for names the host stores.
std::string textOrEmpty(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

} // namespace

AVMenubar AVAppGetMenubar(void) {
    traceCall("AVAppGetMenubar");
    // The menu bar is the host itself; a handle that is never null.
    return reinterpret_cast<AVMenubar>(&Host::current());
}

// An unknown name gives null without raising; only a menu that is found gets its count raised.
AVMenu AVMenubarAcquireMenuByName(AVMenubar menubar, const char* name) {
    traceCall("AVMenubarAcquireMenuByName", [name] { return textOrEmpty(name); });
    if (menubar == nullptr || name == nullptr)
        throw HostException(HostError::badParameter, "AVMenubarAcquireMenuByName: no menu bar or name");
    HostMenu* menu = Host::current().menuByName(name);
    if (menu != nullptr)
        ++menu->pluginReferences;
    return reinterpret_cast<AVMenu>(menu);
}

// A new menu starts with the one reference the plug-in holds; unlike AVMenuItemNew, a null title
// or name is taken as empty.
AVMenu AVMenuNew(const char* title, const char* name, ExtensionID owner) {
    traceCall("AVMenuNew", [name] { return textOrEmpty(name); });
    HostMenu* menu = Host::current().newMenu(textOrEmpty(title), textOrEmpty(name), owner);
    menu->pluginReferences = 1;
    return reinterpret_cast<AVMenu>(menu);
}

void AVMenuRelease(AVMenu menu) {
    HostMenu* hostMenu = menuOf(menu, "AVMenuRelease");
    traceCall("AVMenuRelease", [hostMenu] { return hostMenu->name; });
    // The count only goes down here; the menu itself stays with the host whatever the count.
    --hostMenu->pluginReferences;
}

AVMenuItem AVMenuItemNew(const char* title, const char* name, AVMenu submenu, ASBool longMenusOnly,
                         char shortcut, ASUns16 flags, AVIcon icon, ExtensionID owner) {
    traceCall("AVMenuItemNew", [name] { return textOrEmpty(name); });
    if (title == nullptr || name == nullptr)
        throw HostException(HostError::badParameter, "AVMenuItemNew: no title or name");
    HostMenuItem* item = Host::current().newMenuItem();
    item->title = title;
    item->name = name;
    // The submenu handle is kept as given, null included, without the checks menuOf makes.
    item->submenu = reinterpret_cast<HostMenu*>(submenu);
    item->longMenusOnly = longMenusOnly != 0;
    item->shortcut = shortcut;
    item->flags = flags;
    item->icon = icon;
    item->owner = owner;
    item->pluginReferences = 1;
    return reinterpret_cast<AVMenuItem>(item);
}

void AVMenuAddMenuItem(AVMenu menu, AVMenuItem item, ASInt32 position) {
    HostMenu* hostMenu = menuOf(menu, "AVMenuAddMenuItem");
    HostMenuItem* hostItem = itemOf(item, "AVMenuAddMenuItem");
    traceCall("AVMenuAddMenuItem", [&] { return hostMenu->name + " <- " + hostItem->name; });
    // A negative position puts the item first and one past the end appends it. With 3 items,
    // position 7 gives 3 and position -1 gives 0.
    size_t at = position < 0 ? 0 : std::min(static_cast<size_t>(position), hostMenu->items.size());
    hostMenu->items.insert(hostMenu->items.begin() + static_cast<std::ptrdiff_t>(at), hostItem);
}

void AVMenuItemRelease(AVMenuItem item) {
    HostMenuItem* hostItem = itemOf(item, "AVMenuItemRelease");
    traceCall("AVMenuItemRelease", [hostItem] { return hostItem->name; });
    // Only the count changes; the item stays in every menu it was added to.
    --hostItem->pluginReferences;
}

void AVMenuItemSetExecuteProc(AVMenuItem item, AVExecuteProc proc, void* data) {
    HostMenuItem* hostItem = itemOf(item, "AVMenuItemSetExecuteProc");
    traceCall("AVMenuItemSetExecuteProc", [hostItem] { return hostItem->name; });
    // A later call replaces the procedure and its data; a null procedure is stored as given.
    hostItem->execute = proc;
    hostItem->executeData = data;
}

void AVMenuItemSetComputeEnabledProc(AVMenuItem item, AVComputeEnabledProc proc, void* data) {
    HostMenuItem* hostItem = itemOf(item, "AVMenuItemSetComputeEnabledProc");
    traceCall("AVMenuItemSetComputeEnabledProc", [hostItem] { return hostItem->name; });
    hostItem->computeEnabled = proc;
    hostItem->computeEnabledData = data;
}

void AVMenuItemSetComputeMarkedProc(AVMenuItem item, AVComputeMarkedProc proc, void* data) {
    HostMenuItem* hostItem = itemOf(item, "AVMenuItemSetComputeMarkedProc");
    traceCall("AVMenuItemSetComputeMarkedProc", [hostItem] { return hostItem->name; });
    hostItem->computeMarked = proc;
    hostItem->computeMarkedData = data;
}

AVToolButton AVToolButtonNew(ASAtom name, AVIcon icon, ASBool longOnly, ASBool isSeparator) {
    traceCall("AVToolButtonNew", [icon] { return std::string(icon != nullptr ? "with icon" : "no icon"); });
    // The new button belongs to no tool bar until AVToolBarAddButton puts it in one.
    HostToolButton* button = Host::current().newToolButton();
    button->name = name;
    button->icon = icon;
    button->longOnly = longOnly != 0;
    button->isSeparator = isSeparator != 0;
    return reinterpret_cast<AVToolButton>(button);
}

void AVToolButtonSetExecuteProc(AVToolButton button, AVExecuteProc proc, void* data) {
    traceCall("AVToolButtonSetExecuteProc");
    HostToolButton* hostButton = buttonOf(button, "AVToolButtonSetExecuteProc");
    hostButton->execute = proc;
    hostButton->executeData = data;
}

void AVToolButtonSetHelpText(AVToolButton button, const char* text) {
    traceCall("AVToolButtonSetHelpText", [text] { return textOrEmpty(text); });
    buttonOf(button, "AVToolButtonSetHelpText")->helpText = textOrEmpty(text);
}

void AVToolButtonSetIcon(AVToolButton button, AVIcon icon) {
    traceCall("AVToolButtonSetIcon");
    buttonOf(button, "AVToolButtonSetIcon")->icon = icon;
}

AVToolBar AVAppGetToolBarByName(const char* name) {
    traceCall("AVAppGetToolBarByName", [name] { return textOrEmpty(name); });
    // A null name is looked up as the empty name.
    return reinterpret_cast<AVToolBar>(Host::current().toolBarByName(textOrEmpty(name)));
}

void AVToolBarAddButton(AVToolBar toolBar, AVToolButton button, ASBool before, AVToolButton other) {
    traceCall("AVToolBarAddButton");
    if (toolBar == nullptr)
        throw HostException(HostError::badParameter, "AVToolBarAddButton: no tool bar");
    HostToolBar* bar = reinterpret_cast<HostToolBar*>(toolBar);
    HostToolButton* added = buttonOf(button, "AVToolBarAddButton");
    // When `other` is null or not in this bar, the button goes first for before and last
    // otherwise. When found, it goes just before or just after it: with [A, B], other A and before
    // false, the result is [A, X, B].
    auto at = std::find(bar->buttons.begin(), bar->buttons.end(), reinterpret_cast<HostToolButton*>(other));
    if (at == bar->buttons.end())
        at = before ? bar->buttons.begin() : bar->buttons.end();
    else if (!before)
        ++at;
    bar->buttons.insert(at, added);
}

void AVToolBarUpdateButtonStates(AVToolBar toolBar) {
    traceCall("AVToolBarUpdateButtonStates");
    if (toolBar == nullptr)
        throw HostException(HostError::badParameter, "AVToolBarUpdateButtonStates: no tool bar");
    // The request is only counted; no button state is worked out here.
    ++reinterpret_cast<HostToolBar*>(toolBar)->stateUpdates;
}

// Makes an icon from the one image of `dataRecs`: a PNG file in a memory stream, read from the stream's
// position to its end. An image that is no readable PNG gives no icon.
AVIcon AVAppCreateIconBundle6(AVIconDataFormat format, AVIconDataRec* dataRecs, ASInt32 count) {
    traceCall("AVAppCreateIconBundle6", [format] { return "format " + std::to_string(format); });
    if (format != kAVIconPNGData)
        throw HostException(HostError::badParameter,
                            "AVAppCreateIconBundle6: unknown data format " + std::to_string(format));
    if (dataRecs == nullptr || count != 1 || dataRecs[0].dataStm == nullptr)
        throw HostException(HostError::badParameter, "AVAppCreateIconBundle6: wants one image in a stream");
    HostStream* stream = reinterpret_cast<HostStream*>(dataRecs[0].dataStm);
    HostIcon decoded;
    // Decoding starts at the stream's current position and takes every byte left up to its length.
    if (!decodePngIcon(reinterpret_cast<const unsigned char*>(stream->data) + stream->position,
                       stream->length - stream->position, decoded))
        return nullptr;
    // The stream moves to its end only when the image was decoded; a failed decode leaves its
    // position as it was.
    stream->position = stream->length;
    HostIcon* icon = Host::current().newIcon();
    *icon = std::move(decoded);
    return reinterpret_cast<AVIcon>(icon);
}

void AVAppRegisterTool(AVTool tool) {
    traceCall("AVAppRegisterTool");
    // The size must reach at least to the end of getType, so the host can read that field of the
    // plug-in's record.
    if (tool == nullptr || tool->size < offsetof(AVToolRec, getType) + sizeof(AVToolGetTypeProc))
        throw HostException(HostError::badParameter, "AVAppRegisterTool: no tool record or one too small");
    // Only the pointer is kept, so later reads of the tool go to the plug-in's own record.
    Host::current().registeredTools().push_back(tool);
}

} // namespace ops
} // namespace host
