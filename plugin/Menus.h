// The plug-in's menus: the "Kalvet" submenu at the end of the host's "Edit" menu and the About item in
// the host's menu of plug-in About items. Built once at start-up; nothing is rebuilt or removed later.
#pragma once

#include "sdk/ASTypes.h"

// Start-up step: builds the submenu (when the host has an "Edit" menu) and the About item (when it has
// an "AboutExtensions" menu).
void setupMenus();
// Adds the item of `command` named `name` at the end of `menu`, titled with the command's localised
// title in the host's 8-bit encoding. `enableProc` and `markedProc` may be null.
void addMenuItem(AVMenu menu, ASInt32 command, const char* name, AVComputeEnabledProc enableProc,
                 AVComputeMarkedProc markedProc);
// The crop items' compute-enabled procedure: true while the host has an active document window.
ASBool ACCB1 isDocActive(void* clientData);
