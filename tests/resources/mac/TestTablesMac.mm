// The macOS form of the test resources: bundle folders that gBundleRef points to. The test tables
// and the bundle without tables are made at test time in a fresh temporary folder; the real tables
// are those of the plug-in bundle of this build.
#import <Foundation/Foundation.h>

#include "../TestTables.h"

#include "plugin/mac/PluginBundle.h"

#include <CoreFoundation/CoreFoundation.h>

#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

CFBundleRef gTestBundle = NULL;
fs::path gMadeFolder; // the temporary folder of a made bundle, removed by stopUsingTables

// A bundle folder laid out Contents/Resources in a new temporary folder, holding every file of
// tests/resources/tables when `withTables`; empty on failure.
fs::path makeBundle(bool withTables) {
    std::string pattern = (fs::temp_directory_path() / "kalvet-tables-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return fs::path();
    gMadeFolder = pattern;
    fs::path bundle = gMadeFolder / "Tables.acroplugin";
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
        tables == Tables::Real ? fs::path(KALVET_PLUGIN_BUNDLE) : makeBundle(tables == Tables::Test);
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
    if (!gMadeFolder.empty()) {
        std::error_code ignored;
        fs::remove_all(gMadeFolder, ignored);
        gMadeFolder.clear();
    }
}
