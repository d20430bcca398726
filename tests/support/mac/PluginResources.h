// The plug-in's code runs inside the test program; these point it at the resources of the bundle this
// build made, as its start-up does once the host has loaded it.
#pragma once

#include "sdk/ASTypes.h"

#include <string>

// Sets gBundleRef to the built Kalvet.acroplugin, gLanguage to `language` and loads the string table;
// false when no table was found.
bool usePluginBundle(ASInt16 language);
// Clears gBundleRef and unloads the string table: the plug-in as if its bundle were not found.
void useNoBundle();
// The folder of the built bundle's resources.
std::string bundleResourcesFolder();
