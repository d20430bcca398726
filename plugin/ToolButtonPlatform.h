// What each platform half of the tool button supplies (plugin/win/ToolButtonPlatform.cpp,
// plugin/mac/ToolButtonPlatform.mm); the shared part (ToolButton.cpp) makes the button with them.
#pragma once

#include "sdk/ASTypes.h"

// The button's icon from the plug-in's resource `name`: a host icon, or null when the resource is
// missing or unreadable.
AVIcon getToolIcon(const char* name);
// The icon the button is made with: null when the platform hands it over later.
AVIcon toolIconAtCreation();
// Run once the button exists: hands over an icon that toolIconAtCreation held back.
void completeToolIcon();
// The button's execute procedure: pops up the commands at the mouse and runs the one chosen.
void doToolMenu();
