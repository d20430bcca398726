/*
 * Makes the tool button and registers a tool whose type is the atom of the product name.
 * setupToolButton creates the button with the platform's icon, lets the platform hand over a
 * held-back icon, routes presses to doToolMenu, adds the button to the "Editing" bar when that
 * exists, and registers a zeroed record whose only set fields are its size and getType.
 */
#include "plugin/ToolButton.h"
#include "plugin/ToolButtonPlatform.h"

#include "foundation/PluginGlobals.h"
#include "sdk/HostCalls.h"

#include <string.h>

AVToolButton gToolButton = nullptr;

namespace {

ASAtom gToolAtom = ASAtomNull;
AVToolRec gToolRecord;

#if defined(KALVET_PLATFORM_WIN)
static_assert(sizeof(AVToolRec) == 88, "the Windows host reads a tool record of 88 bytes");
#else
static_assert(sizeof(AVToolRec) == 192, "the macOS host reads a tool record of 192 bytes");
#endif

ASAtom ACCB1 getToolType(AVTool) {
    return gToolAtom;
}

void ACCB1 doToolMenuProc(void*) {
    doToolMenu();
}

} // namespace

void setupToolButton() {
    gToolAtom = ASAtomFromString(kProductName);
    gToolButton = AVToolButtonNew(gToolAtom, toolIconAtCreation(), false, false);
    // Only after the button exists can a held-back icon be handed over.
    completeToolIcon();
    AVToolButtonSetExecuteProc(gToolButton, ASCallbackCreateProto(AVExecuteProc, &doToolMenuProc), nullptr);
    AVToolButtonSetHelpText(gToolButton, kProductName);
    // A host without the "Editing" tool bar keeps the button off every bar.
    AVToolBar toolBar = AVAppGetToolBarByName("Editing");
    if (toolBar != nullptr) {
        AVToolBarAddButton(toolBar, gToolButton, false, nullptr);
        AVToolBarUpdateButtonStates(toolBar);
    }
    memset(&gToolRecord, 0, sizeof gToolRecord);
    gToolRecord.size = sizeof gToolRecord;
    gToolRecord.getType = ASCallbackCreateProto(AVToolGetTypeProc, &getToolType);
    AVAppRegisterTool(&gToolRecord);
}
