// Start-up opens the settings: after the plug-in has started, the maker's folder exists in the user's
// application-data folder, and a settings file that was there is read, not written. Unloading the
// plug-in writes nothing either.
#include "SettingsTestSupport.h"

#include "tests/support/LoadedKalvet.h"

#include <gtest/gtest.h>

using namespace settings_test;

TEST(SettingsStartup, StartUpMakesTheMakersFolderAndLeavesTheSettingsFileAsItWas) {
    struct Case {
        const char* what;
        const char* fileBefore; // null: no folder and no file
    };
    const Case cases[] = {
        {"a fresh installation", nullptr},
        {"a file from an earlier run", "[General]\r\nShowTrimBox=1\r\n\r\n[Other]\nx=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder = makersFolder();
        ASSERT_FALSE(folder.empty());
        std::string file = prepareMakersFolder(folder, c.fileBefore != nullptr, c.fileBefore);

        kalvet_test::LoadedKalvet kalvet;
        ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
        EXPECT_TRUE(isFolder(folder));
        if (c.fileBefore != nullptr) {
            EXPECT_EQ(readBytes(file), c.fileBefore);
        } else {
            EXPECT_FALSE(exists(file)) << "the file is made by the first save";
        }

        kalvet.loader.unload();
        EXPECT_EQ(kalvet.host.lifecycle().back(), "PluginUnload");
        EXPECT_TRUE(kalvet.host.caughtExceptions().empty());
        if (c.fileBefore != nullptr) {
            EXPECT_EQ(readBytes(file), c.fileBefore) << "PluginUnload leaves the settings file untouched";
        } else {
            EXPECT_FALSE(exists(file)) << "nothing saves at unload";
        }
    }
    removeAll(makersFolder());
}
