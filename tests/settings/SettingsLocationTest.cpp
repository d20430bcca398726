// Where the store keeps its file: "Kalvet.ini" in the maker's folder "Brenholt" of the user's
// application-data folder, which the store makes when it is missing. The user folders are the tests'
// own: a temporary home (macOS build) or the program's own Wine prefix (Windows build).
#include "SettingsTestSupport.h"
#include "ShownBoxes.h"

#include "foundation/Paths.h"
#include "settings/CMySettings.h"

#include <gtest/gtest.h>

using namespace settings_test;

TEST(SettingsLocation, TheFileLiesInTheMakersFolderOfTheApplicationDataFolder) {
    struct Case {
        const char* what;
        bool folderBefore;
        const char* fileBefore; // null: none
        bool showTrimBox;
    };
    const Case cases[] = {
        {"a fresh installation", false, nullptr, false},
        {"a folder without a file", true, nullptr, false},
        {"a file from an earlier run", true, "[General]\r\nShowTrimBox=1\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder = makersFolder();
        ASSERT_FALSE(folder.empty());
        std::string file = prepareMakersFolder(folder, c.folderBefore, c.fileBefore);

        CMySettings settings;
        EXPECT_EQ(settings.setupWithinAppSupport(), 0);
        EXPECT_EQ(settings.path(), file);
        EXPECT_TRUE(isFolder(folder));
        EXPECT_EQ(exists(file), c.fileBefore != nullptr) << "setting up never writes the file";
        EXPECT_EQ(settings.getBool("General", "ShowTrimBox", false), c.showTrimBox);

        EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), c.showTrimBox ? 0 : 1);
        EXPECT_EQ(readBytes(file), std::string("[General]") + kLineEnd +
                                       "ShowTrimBox=" + (c.showTrimBox ? "0" : "1") + kLineEnd);
    }
    removeAll(makersFolder());
}

TEST(SettingsLocation, AMakersFolderThatCannotBeMadeShowsAtTheFirstSave) {
    std::string folder = makersFolder();
    removeAll(folder);
    writeBytes(folder, "a file where the folder should be");

    CMySettings settings;
    EXPECT_EQ(settings.setupWithinAppSupport(), 0);
    EXPECT_FALSE(settings.getBool("General", "ShowTrimBox", false));
    takeShownBoxes();
    EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 1);
    std::vector<ShownBox> boxes = takeShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "writePrefsErr");
    EXPECT_EQ(boxes[0].informative, joinPath(folder, "Kalvet.ini"));
    EXPECT_EQ(readBytes(folder), "a file where the folder should be");
    removeAll(folder);
}
