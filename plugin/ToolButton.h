// The tool button on the host's "Editing" tool bar, which pops up the plug-in's commands as a menu, and
// the tool record registered with it.
#pragma once

#include "sdk/ASTypes.h"

// The button, once start-up has made it.
extern AVToolButton gToolButton;

// Start-up step: makes the button with its icon, execute procedure and help text, adds it to the
// "Editing" tool bar and registers the tool record.
void setupToolButton();
