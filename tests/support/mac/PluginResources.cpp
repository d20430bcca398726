/*
 * Points the plug-in's globals at the bundle that this build produced, so that plug-in code
 * running inside the test program loads the same string table it would load inside the host.
 * `useNoBundle` undoes this. Tests call `usePluginBundle` before any strings are needed and
 * `useNoBundle` afterwards.
 */
#include "PluginResources.h"

#include "foundation/PluginGlobals.h"
#include "plugin/mac/PluginBundle.h"
#include "resources/StringTable.h"

#include <CoreFoundation/CoreFoundation.h>

#include <string.h>

bool usePluginBundle(ASInt16 language) {
    const char* path = KALVET_PLUGIN_PATH;
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path), static_cast<CFIndex>(strlen(path)), true);
    CFBundleRef bundle = CFBundleCreate(kCFAllocatorDefault, url);
    CFRelease(url);
    // Bundles live as long as the process: one per folder, whatever the count of references.
    if (bundle != nullptr)
        CFRelease(bundle);
    // `gBundleRef` is set even when bundle creation failed, so a failed call leaves it null.
    gBundleRef = bundle;
    gLanguage = language;
    return bundle != nullptr && setupMyStrings() == 0;
}

void useNoBundle() {
    gBundleRef = nullptr;
    gLanguage = 0;
    // With no bundle, reloading the strings leaves every key to be shown exactly as written.
    setupMyStrings();
}

std::string bundleResourcesFolder() {
    return std::string(KALVET_PLUGIN_PATH) + "/Contents/Resources";
}
