// kalvet-host menus, choose and about: the plug-in's menu items, tool button and About box as a
// person meets them.
#pragma once

#include "Session.h"

namespace cli {

// menus [FILE]: the Kalvet submenu, the About item and the tool button with their states at the
// moment the menus open, with FILE open when given.
int runMenus(Session& session);
// choose ITEM [FILE]: chooses the menu item named ITEM, or reached by its titles ("Edit > Kalvet >
// Show TrimBox"), with FILE open when given. The document is not saved.
int runChoose(Session& session);
// about: chooses the About item and prints the box it shows.
int runAbout(Session& session);

} // namespace cli
