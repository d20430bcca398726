// macOS build: a settings path that names an alias (here a symbolic link, as the Core Services
// stand-in has it) is replaced by the alias's target, so that loading reads the target and a save
// replaces the target and leaves the alias in place.
#include "SettingsTestSupport.h"

#include "settings/CMySettings.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace settings_test;

TEST(SettingsAlias, AnAliasIsFollowedToItsTarget) {
    TempFolder folder;
    makeFolder(folder.join("elsewhere"));
    std::string target = joinPath(folder.join("elsewhere"), "Kalvet.ini");
    writeBytes(target, "[General]\nShowTrimBox=1\n");
    std::string alias = folder.join("Kalvet.ini");
    std::filesystem::create_symlink(target, alias);

    CMySettings settings;
    ASSERT_EQ(settings.setupWithPath(alias.c_str()), 0);
    EXPECT_EQ(settings.path(), target);
    EXPECT_TRUE(settings.getBool("General", "ShowTrimBox", false));

    EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 0);
    EXPECT_EQ(readBytes(target), "[General]\rShowTrimBox=0\r");
    EXPECT_TRUE(std::filesystem::is_symlink(alias));
    EXPECT_EQ(std::filesystem::read_symlink(alias), target);
}
