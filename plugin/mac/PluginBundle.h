// The macOS build's bundle references.
#pragma once

#include "foundation/mac/ResourceBundle.h"

#include <CoreFoundation/CoreFoundation.h>

// The plug-in's own bundle from the entry data, retained.
extern CFBundleRef gPluginBundle;

// Sets gBundleRef (foundation/mac/ResourceBundle.h): the plug-in's own bundle, or else the bundle with
// `bundleIdentifier`.
void setupPIPath(const char* bundleIdentifier);
