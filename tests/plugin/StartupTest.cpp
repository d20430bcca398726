// What the plug-in's start-up leaves behind in the user's folders.
#include "tests/support/LoadedKalvet.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

TEST(Startup, DeletesAnEarlierLogAndLeavesNoEmptyFolderOfItsOwn) {
    fs::path maker = kalvet_test::testDocumentsFolder() / "Brenholt";
    struct Case {
        const char* what;
        bool folderBefore;
        bool logBefore;
        bool otherBefore; // a file of the user's beside the log
        bool folderAfter;
    };
    for (const Case& c : {Case{"no folder: none is made", false, false, false, false},
                          Case{"an empty folder an earlier version left", true, false, false, false},
                          Case{"a log left by an earlier run", true, true, false, false},
                          Case{"a log beside a file of the user's", true, true, true, true},
                          Case{"a file of the user's", true, false, true, true}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(maker);
        if (c.folderBefore)
            fs::create_directory(maker);
        if (c.logBefore)
            std::ofstream(maker / "Kalvet.txt") << "an earlier run";
        fs::path other = maker / "Other.txt";
        if (c.otherBefore)
            std::ofstream(other) << "not the plug-in's";

        kalvet_test::LoadedKalvet kalvet;
        ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
        EXPECT_EQ(fs::is_directory(maker), c.folderAfter);
        EXPECT_FALSE(fs::exists(maker / "Kalvet.txt"));
        EXPECT_EQ(fs::exists(other), c.otherBefore) << "nothing else in the folder is touched";
    }
    fs::remove_all(maker);
}
