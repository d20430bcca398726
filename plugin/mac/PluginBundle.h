// The macOS build's bundle references.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

// The plug-in's own bundle from the entry data, retained.
extern CFBundleRef gPluginBundle;
// The bundle every resource of the plug-in is looked up in; null when none could be found.
extern CFBundleRef gBundleRef;

// Sets gBundleRef: the plug-in's own bundle, or else the bundle with `bundleIdentifier`.
void setupPIPath(const char* bundleIdentifier);
