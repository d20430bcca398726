// The macOS form of the test resources: bundle folders that gBundleRef points to. The test tables
// and the bundle without tables are made at test time in a fresh temporary folder; the real tables
// are those of the plug-in bundle of this build.
#import <Foundation/Foundation.h>

#include "../TestTables.h"

#include "plugin/mac/PluginBundle.h"
#include "tests/support/TestFiles.h"

#include <CoreFoundation/CoreFoundation.h>

#include <string.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

CFBundleRef gTestBundle = NULL;
// The temporary folder of a made bundle, removed by stopUsingTables.
std::unique_ptr<kalvet_test::TempFolder> gMadeFolder;

// A bundle folder laid out Contents/Resources in a new temporary folder, holding every file of
// tests/resources/tables when `withTables`; empty when they cannot be laid out there.
fs::path makeBundle(bool withTables) {
    gMadeFolder = std::make_unique<kalvet_test::TempFolder>();
    fs::path bundle = kalvet_test::fsPath(gMadeFolder->join("Tables.acroplugin"));
    std::error_code error;
    fs::create_directories(bundle / "Contents" / "Resources", error);
    if (error)
        return fs::path();
    if (withTables)
        fs::copy(KALVET_TEST_TABLES_DIR, bundle / "Contents" / "Resources", error);
    return error ? fs::path() : bundle;
}

CFBundleRef openBundle(const fs::path& folder) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    std::string path = folder.string();
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, (const uint8_t*)path.c_str(),
                                                           (CFIndex)path.size(), true);
    CFBundleRef bundle = url != NULL ? CFBundleCreate(kCFAllocatorDefault, url) : NULL;
    if (url != NULL)
        CFRelease(url);
    [pool release];
    return bundle;
}

} // namespace

bool useTables(Tables tables) {
    stopUsingTables();
    fs::path folder =
        tables == Tables::Real ? fs::path(KALVET_PLUGIN_PATH) : makeBundle(tables == Tables::Test);
    if (folder.empty())
        return false;
    gTestBundle = openBundle(folder);
    gBundleRef = gTestBundle;
    return gTestBundle != NULL;
}

void stopUsingTables() {
    gBundleRef = NULL;
    if (gTestBundle != NULL)
        CFRelease(gTestBundle);
    gTestBundle = NULL;
    gMadeFolder.reset();
}
