// The macOS build reads its tables from the Resources folder of the built Kalvet.acroplugin bundle.
#include "StringTableSetup.h"
#include "plugin/PluginGlobals.h"
#include "plugin/mac/PluginBundle.h"
#include "resources/StringTable.h"

#include <CoreFoundation/CoreFoundation.h>

#include <string.h>

bool useStringTable(ASInt16 language) {
    if (gBundleRef == nullptr) {
        const char* path = KALVET_BUNDLE_PATH;
        CFURLRef url =
            CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path),
                                                    static_cast<CFIndex>(strlen(path)), true);
        gBundleRef = CFBundleCreate(kCFAllocatorDefault, url);
        CFRelease(url);
    }
    gLanguage = language;
    return setupMyStrings() == 0;
}
