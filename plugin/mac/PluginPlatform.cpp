// The macOS half of the plug-in shell: the entry point AcroPluginMain and the bundle the plug-in's
// resources are looked up in.
#include "plugin/PluginPlatform.h"
#include "plugin/mac/PluginBundle.h"
#include "sdk/PISetup.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstdio>

CFBundleRef gPluginBundle = nullptr;

extern "C" __attribute__((visibility("default"))) ACCB1 ASBool ACCB2 AcroPluginMain(
    ASInt32 appHandshakeVersion, ASInt32* handshakeVersion, PISetupSDKProcType* setupProc, void* mainData) {
    PIMacMainData* data = static_cast<PIMacMainData*>(mainData);
    if (data != nullptr && data->pluginBundle != nullptr) {
        // A module that stays loaded is entered again when the host loads it again: the bundle of this
        // load replaces the last one's.
        CFBundleRef bundle = static_cast<CFBundleRef>(const_cast<void*>(CFRetain(data->pluginBundle)));
        if (gPluginBundle != nullptr)
            CFRelease(gPluginBundle);
        gPluginBundle = bundle;
    }
    return PIAnswerEntry(appHandshakeVersion, handshakeVersion, setupProc);
}

void setupPIPath(const char* bundleIdentifier) {
    gBundleRef = gPluginBundle;
    if (gBundleRef != nullptr)
        return;
    std::printf("getBundleForID\n");
    CFStringRef identifier =
        CFStringCreateWithCString(kCFAllocatorDefault, bundleIdentifier, kCFStringEncodingUTF8);
    gBundleRef = identifier == nullptr ? nullptr : CFBundleGetBundleWithIdentifier(identifier);
    if (identifier != nullptr)
        CFRelease(identifier);
    if (gBundleRef == nullptr)
        std::printf("Internal error: gBdl = NULL!\n");
    std::fflush(stdout);
}

void copyEntryHandles() {}

void setupResourceBundle() {
    setupPIPath(KALVET_BUNDLE_IDENTIFIER);
}
