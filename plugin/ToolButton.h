// The tool button on the host's "Editing" tool bar, which pops up the plug-in's commands as a menu, and
// the tool record registered with it.
#pragma once

#include "sdk/ASTypes.h"

// The button, once start-up has made it.
extern AVToolButton gToolButton;

// Start-up step: makes the button with its icon, execute procedure and help text, adds it to the
// "Editing" tool bar and registers the tool record.
void setupToolButton();

// What each platform half provides (plugin/win/ToolButtonWin.cpp, plugin/mac/ToolButtonMac.mm):
// The button's icon from the plug-in's resource `name`: a host icon, or null when the resource is
// missing or unreadable.
AVIcon getToolIcon(const char* name);
// The icon the button is made with: null when the platform hands it over later.
AVIcon toolIconAtCreation();
// Run once the button exists: hands over an icon that toolIconAtCreation held back.
void completeToolIcon();
// The button's execute procedure: pops up the commands at the mouse and runs the one chosen.
void doToolMenu();
