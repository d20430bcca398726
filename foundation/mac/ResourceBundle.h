// The macOS build's bundle that every layer may read: the bundle every resource of the plug-in is
// looked up in (string tables, tool icon), set at start-up by setupPIPath (plugin/mac/PluginBundle.h);
// null when none could be found.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

extern CFBundleRef gBundleRef;
