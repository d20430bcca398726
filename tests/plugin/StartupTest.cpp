// What the plug-in's start-up leaves behind in the user's folders.
#include "tests/support/LoadedKalvet.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

// Runs start-up three times, each from a different state of the "Brenholt" folder under the test
// documents folder, and each time expects that folder to exist afterwards without "Kalvet.txt".
TEST(Startup, MakesTheMakersFolderAndDeletesAnEarlierLog) {
    fs::path maker = kalvet_test::testDocumentsFolder() / "Brenholt";
    struct Case {
        const char* what;
        bool folderBefore;
        bool logBefore;
    };
    for (const Case& c : {Case{"no folder", false, false}, Case{"empty folder", true, false},
                          Case{"log left by an earlier run", true, true}}) {
        SCOPED_TRACE(c.what);
        // Each case begins from nothing, so the previous case's start-up leaves nothing behind for
        // it.
        fs::remove_all(maker);
        if (c.folderBefore)
            fs::create_directory(maker);
        if (c.logBefore)
            std::ofstream(maker / "Kalvet.txt") << "an earlier run";
        fs::path other = maker / "Other.txt";
        // A foreign file is written only when the folder exists beforehand, so it must survive
        // exactly in those cases.
        if (c.folderBefore)
            std::ofstream(other) << "not the plug-in's";

        kalvet_test::LoadedKalvet kalvet;
        ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
        EXPECT_TRUE(fs::is_directory(maker));
        EXPECT_FALSE(fs::exists(maker / "Kalvet.txt"));
        EXPECT_EQ(fs::exists(other), c.folderBefore) << "nothing else in the folder is touched";
    }
}
