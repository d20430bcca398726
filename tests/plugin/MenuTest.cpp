// The plug-in's menus, tool button and pop-up as a person meets them in the host: names, order, titles,
// grey and checked states, the icon, and every command reaching the dispatcher.
#include "host/memory/MemoryDocument.h"
#include "tests/support/LoadedKalvet.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#if defined(KALVET_PLATFORM_WIN)
#include "host/core/win/WideText.h"

#include <windows.h>
#else
#include "host/core/mac/ScriptedDesktop.h"
#endif

using kalvet_test::LoadedKalvet;

namespace {

// "Kalvet" and the ellipsis in the host's 8-bit encoding: Mac Roman on macOS, the ANSI code page on
// Windows.
std::string aboutTitle() {
#if defined(KALVET_PLATFORM_WIN)
    char text[16] = {0};
    WideCharToMultiByte(CP_ACP, 0, L"Kalvet\u2026", -1, text, sizeof text, nullptr, nullptr);
    return text;
#else
    return "Kalvet\xC9";
#endif
}

std::vector<std::string> itemNames(const host::HostMenu& menu) {
    std::vector<std::string> names;
    for (const host::HostMenuItem* item : menu.items)
        names.push_back(item->name);
    return names;
}

// The settings file the plug-in reads at start-up, removed so that "ShowTrimBox" starts off.
void startWithoutSettings() {
    kalvet_test::useTestUserFolders();
    std::filesystem::remove(kalvet_test::testAppSupportFolder() / "Brenholt" / "Kalvet.ini");
}

void openDocument(LoadedKalvet& kalvet) {
    auto backend = std::make_unique<host::MemoryDocument>();
    host::MemoryDocument::put(backend->addPage(), "TrimBox", backend->newRect(10, 10, 100, 100));
    kalvet.host.openDocument(std::move(backend), "memory");
}

// Starts the plug-in at `path` without a settings file, once in English and once in German, and
// expects the overlay setting of that language's default settings: off in English, on in German.
void expectDefaultSettingsFromTheLanguage(const std::string& path) {
    const std::filesystem::path settingsFile =
        kalvet_test::testAppSupportFolder() / "Brenholt" / "Kalvet.ini";
    for (const char* language : {"ENU", "DEU"}) {
        SCOPED_TRACE(language);
        startWithoutSettings();
        host::HostSettings settings = host::defaultHostSettings();
        settings.language = language;
        LoadedKalvet kalvet(settings, path);
        ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
        host::HostMenuItem* show = kalvet.host.findMenuItem("KALVET:showTrimBox");
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(kalvet.host.isMenuItemMarked(show), std::string(language) == "DEU");
        EXPECT_FALSE(std::filesystem::exists(settingsFile)) << "defaults are not written at start";
    }
}

TEST(Menus, SubmenuAtTheEndOfEditAfterASeparatorAndAboutInAboutExtensions) {
    host::Host hostApp;
    // "Edit" already holds an item of the host's.
    host::HostMenuItem* undo = hostApp.newMenuItem();
    undo->name = "Undo";
    hostApp.menuByName("Edit")->items.push_back(undo);
    startWithoutSettings();
    host::PluginLoader loader(hostApp);
    std::string error;
    ASSERT_TRUE(loader.load(kalvet_test::pluginPath(), error)) << error;

    const host::HostMenu& edit = *hostApp.menuByName("Edit");
    EXPECT_EQ(itemNames(edit), (std::vector<std::string>{"Undo", "", "KALVET:kalvet"}));
    EXPECT_EQ(edit.items[1]->title, "-");
    EXPECT_EQ(edit.items[2]->title, "Kalvet");
    ASSERT_NE(edit.items[2]->submenu, nullptr);
    const host::HostMenu& submenu = *edit.items[2]->submenu;
    EXPECT_EQ(submenu.title, "Kalvet");
    EXPECT_EQ(submenu.name, "KALVET:kalvet");

    struct Item {
        const char* name;
        const char* title;
    };
    const Item expected[] = {{"KALVET:cropToTrimBox", "Crop to TrimBox"},
                             {"KALVET:cropToBleedBox", "Crop to BleedBox"},
                             {"KALVET:showTrimBox", "Show TrimBox"}};
    ASSERT_EQ(submenu.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(submenu.items[i]->name, expected[i].name);
        EXPECT_EQ(submenu.items[i]->title, expected[i].title);
        EXPECT_EQ(submenu.items[i]->flags, 2);
    }
    const host::HostMenu& about = *hostApp.menuByName("AboutExtensions");
    ASSERT_EQ(itemNames(about), std::vector<std::string>{"KALVET:about"});
    EXPECT_EQ(about.items[0]->title, aboutTitle());

    // The plug-in keeps no reference to any menu or item.
    for (const host::HostMenu* menu : {&edit, &submenu, &about})
        EXPECT_EQ(menu->pluginReferences, 0) << menu->name;
    for (const host::HostMenuItem* item : edit.items)
        EXPECT_EQ(item->pluginReferences, 0) << item->name;
    for (const host::HostMenuItem* item : submenu.items)
        EXPECT_EQ(item->pluginReferences, 0) << item->name;
}

// What the host keeps for each item and the tool button: flags, shortcut, owner and the client data each
// procedure gets (the execute procedure the command number, compute-enabled the item itself,
// compute-marked nothing), and the set-up's order: the drawing notification is registered last, after
// the menus and the tool button.
TEST(Menus, ItemsAndButtonCarryTheFlagsOwnerAndClientDataOfTheirSetUp) {
    startWithoutSettings();
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    const ExtensionID owner = reinterpret_cast<ExtensionID>(&kalvet.host.extension());

    const host::HostMenuItem* opener = kalvet.host.findMenuItem("KALVET:kalvet");
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->flags, 0);
    EXPECT_EQ(opener->shortcut, 0);
    EXPECT_FALSE(opener->longMenusOnly);
    EXPECT_EQ(opener->icon, nullptr);
    EXPECT_EQ(opener->owner, owner);
    ASSERT_NE(opener->submenu, nullptr);
    EXPECT_EQ(opener->submenu->owner, owner);

    struct Item {
        const char* name;
        intptr_t command;
        bool enabledProc;
        bool markedProc;
    };
    const Item items[] = {{"KALVET:cropToTrimBox", 1, true, false},
                          {"KALVET:cropToBleedBox", 2, true, false},
                          {"KALVET:showTrimBox", 3, false, true},
                          {"KALVET:about", 0, false, false}};
    for (const Item& expected : items) {
        SCOPED_TRACE(expected.name);
        const host::HostMenuItem* item = kalvet.host.findMenuItem(expected.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->flags, 2);
        EXPECT_EQ(item->shortcut, 0);
        EXPECT_FALSE(item->longMenusOnly);
        EXPECT_EQ(item->owner, owner);
        EXPECT_EQ(item->submenu, nullptr);
        EXPECT_NE(item->execute, nullptr);
        EXPECT_EQ(reinterpret_cast<intptr_t>(item->executeData), expected.command);
        EXPECT_EQ(item->computeEnabled != nullptr, expected.enabledProc);
        EXPECT_EQ(item->computeEnabledData, expected.enabledProc ? static_cast<const void*>(item) : nullptr);
        EXPECT_EQ(item->computeMarked != nullptr, expected.markedProc);
        EXPECT_EQ(item->computeMarkedData, nullptr);
    }

    const host::HostToolButton* button = kalvet.host.findToolButton("Kalvet");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->longOnly);
    EXPECT_FALSE(button->isSeparator);
    EXPECT_NE(button->execute, nullptr);
    EXPECT_EQ(button->executeData, nullptr);

    // The notification comes after the last menu item and the tool record: the set-up's step 10.
    const std::vector<std::string> calls = kalvet.host.trace().operations();
    const auto last = [&](const char* operation) {
        return std::find(calls.rbegin(), calls.rend(), operation).base() - calls.begin();
    };
    const auto notification = last("AVAppRegisterNotification");
    ASSERT_GT(notification, 0) << "the drawing notification is registered";
    EXPECT_GT(notification, last("AVMenuAddMenuItem"));
    EXPECT_GT(notification, last("AVAppRegisterTool"));
    EXPECT_GT(notification, last("AVToolBarAddButton"));
    ASSERT_EQ(kalvet.host.notifications().size(), 1u);
    EXPECT_EQ(kalvet.host.notifications()[0].selector, AVPageViewDidDrawNSEL);
    EXPECT_EQ(kalvet.host.notifications()[0].owner, owner);
    EXPECT_EQ(kalvet.host.notifications()[0].clientData, nullptr);
}

// A host without the "Editing" tool bar: the button is made and its tool registered, on no bar, and the
// plug-in starts all the same.
TEST(ToolButton, AHostWithoutTheEditingBarStartsThePlugInWithTheButtonOnNoBar) {
    startWithoutSettings();
    host::HostSettings settings = host::defaultHostSettings();
    settings.toolBars = {"File", "Navigation"};
    LoadedKalvet kalvet(settings);
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    EXPECT_TRUE(kalvet.host.caughtExceptions().empty());
    EXPECT_EQ(kalvet.host.trace().operations("AVToolButtonNew").size(), 1u);
    EXPECT_EQ(kalvet.host.findToolButton("Kalvet"), nullptr) << "on no bar";
    for (const char* bar : {"File", "Navigation"})
        EXPECT_TRUE(kalvet.host.toolBarByName(bar)->buttons.empty()) << bar;
    EXPECT_EQ(kalvet.host.registeredTools().size(), 1u);
    EXPECT_NE(kalvet.host.findMenuItem("KALVET:cropToTrimBox"), nullptr);
}

TEST(Menus, CropItemsAreGreyWithoutADocumentAndEnabledWithOne) {
    startWithoutSettings();
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    struct State {
        const char* item;
        bool enabledWithout;
        bool enabledWith;
    };
    const State states[] = {{kalvet_test::kCropToTrimBoxItem, false, true},
                            {kalvet_test::kCropToBleedBoxItem, false, true},
                            {kalvet_test::kShowTrimBoxItem, true, true},
                            {kalvet_test::kAboutItem, true, true}};
    for (const State& state : states)
        EXPECT_EQ(kalvet.host.isMenuItemEnabled(kalvet.host.findMenuItem(state.item)), state.enabledWithout)
            << state.item;
    // A grey item cannot be chosen: nothing runs.
    kalvet.host.trace().clear();
    EXPECT_FALSE(kalvet.chooseMenuItem(kalvet_test::kCropToTrimBoxItem));
    EXPECT_EQ(kalvet.host.trace().operations(), std::vector<std::string>{"AVAppGetActiveDoc"});

    openDocument(kalvet);
    for (const State& state : states)
        EXPECT_EQ(kalvet.host.isMenuItemEnabled(kalvet.host.findMenuItem(state.item)), state.enabledWith)
            << state.item;
}

TEST(Menus, ShowTrimBoxIsCheckedExactlyWhileTheSettingIsOn) {
    startWithoutSettings();
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    openDocument(kalvet);
    host::HostMenuItem* item = kalvet.host.findMenuItem(kalvet_test::kShowTrimBoxItem);
    std::string settingsFile = (kalvet_test::testAppSupportFolder() / "Brenholt" / "Kalvet.ini").string();

    EXPECT_FALSE(kalvet.host.isMenuItemMarked(item));
    for (bool on : {true, false, true}) {
        ASSERT_TRUE(kalvet.chooseMenuItem(kalvet_test::kShowTrimBoxItem));
        EXPECT_EQ(kalvet.host.isMenuItemMarked(item), on);
        // Saved at once, and the active view asked to redraw.
        std::string saved = kalvet_test::readBytes(settingsFile);
        EXPECT_NE(saved.find(on ? "ShowTrimBox=1" : "ShowTrimBox=0"), std::string::npos) << saved;
    }
    EXPECT_EQ(kalvet.host.activeWindow()->pageView.invalidations, 3);

    // The pop-up's entry carries the same check mark; its toggle turns the item's mark off again.
    ASSERT_TRUE(kalvet.chooseFromToolButton(2));
    ASSERT_EQ(kalvet.host.popUpsShown().size(), 1u);
    EXPECT_TRUE(kalvet.host.popUpsShown()[0].entries[2].checked);
    EXPECT_FALSE(kalvet.host.isMenuItemMarked(item));
    ASSERT_TRUE(kalvet.chooseFromToolButton(-1));
    EXPECT_FALSE(kalvet.host.popUpsShown()[1].entries[2].checked);
}

struct LanguageTitles {
    const char* language;
    std::vector<std::string> submenu;
    std::vector<std::string> popUp;
};

class MenuLanguage : public testing::TestWithParam<LanguageTitles> {};

TEST_P(MenuLanguage, TitlesFollowTheHostLanguageWhileNamesAndHelpTextStay) {
    startWithoutSettings();
    host::HostSettings settings = host::defaultHostSettings();
    settings.language = GetParam().language;
    LoadedKalvet kalvet(settings);
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    host::HostMenuItem* opener = kalvet.host.findMenuItem("KALVET:kalvet");
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->title, "Kalvet");
    std::vector<std::string> titles;
    for (const host::HostMenuItem* item : opener->submenu->items)
        titles.push_back(item->title);
    EXPECT_EQ(titles, GetParam().submenu);
    EXPECT_EQ(kalvet.menuItemTitle(kalvet_test::kAboutItem), aboutTitle());

    host::HostToolButton* button = kalvet.host.findToolButton("Kalvet");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->helpText, "Kalvet");
    ASSERT_TRUE(kalvet.chooseFromToolButton(-1));
    ASSERT_EQ(kalvet.host.popUpsShown().size(), 1u);
    std::vector<std::string> popUp;
    for (const host::PopUpEntryShown& entry : kalvet.host.popUpsShown()[0].entries)
        popUp.push_back(entry.title);
    EXPECT_EQ(popUp, GetParam().popUp);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MenuLanguage,
    testing::Values(LanguageTitles{"ENU",
                                   {"Crop to TrimBox", "Crop to BleedBox", "Show TrimBox"},
                                   {"Crop to TrimBox", "Crop to BleedBox", "Show TrimBox"}},
                    LanguageTitles{
                        "DEU",
                        {"Auf TrimBox beschneiden", "Auf BleedBox beschneiden", "TrimBox anzeigen"},
                        {"Auf TrimBox beschneiden", "Auf BleedBox beschneiden", "TrimBox anzeigen"}}),
    [](const testing::TestParamInfo<LanguageTitles>& test) { return std::string(test.param.language); });

struct MissingMenu {
    const char* menu;
    bool submenu;
    bool about;
};

class WithoutHostMenu : public testing::TestWithParam<MissingMenu> {};

TEST_P(WithoutHostMenu, LeavesOutOnlyTheItemsThatWouldGoInIt) {
    startWithoutSettings();
    host::HostSettings settings = host::defaultHostSettings();
    auto& menus = settings.menus;
    menus.erase(std::remove(menus.begin(), menus.end(), GetParam().menu), menus.end());
    LoadedKalvet kalvet(settings);
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    EXPECT_EQ(kalvet.host.findMenuItem("KALVET:kalvet") != nullptr, GetParam().submenu);
    EXPECT_EQ(kalvet.host.findMenuItem(kalvet_test::kCropToTrimBoxItem) != nullptr, GetParam().submenu);
    EXPECT_EQ(kalvet.host.findMenuItem(kalvet_test::kAboutItem) != nullptr, GetParam().about);
    ASSERT_NE(kalvet.host.findToolButton("Kalvet"), nullptr);

    // The button still reaches every command.
    openDocument(kalvet);
    kalvet.host.trace().clear();
    ASSERT_TRUE(kalvet.chooseFromToolButton(0));
    EXPECT_EQ(kalvet.host.trace().operations("PDPageSet"),
              (std::vector<std::string>{"PDPageSetCropBox", "PDPageSetMediaBox"}));
}

INSTANTIATE_TEST_SUITE_P(Menus, WithoutHostMenu,
                         testing::Values(MissingMenu{"Edit", false, true},
                                         MissingMenu{"AboutExtensions", true, false}),
                         [](const testing::TestParamInfo<MissingMenu>& test) {
                             return std::string(test.param.menu);
                         });

TEST(ToolButton, OnTheEditingBarWithItsIconHelpTextAndToolRecord) {
    startWithoutSettings();
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    host::HostToolBar* editing = kalvet.host.toolBarByName("Editing");
    ASSERT_EQ(editing->buttons.size(), 1u);
    host::HostToolButton* button = editing->buttons[0];
    EXPECT_STREQ(kalvet.host.atoms().toString(button->name), "Kalvet");
    EXPECT_EQ(button->helpText, "Kalvet");
    EXPECT_GE(editing->stateUpdates, 1);
    for (const char* other : {"File", "Navigation"})
        EXPECT_TRUE(kalvet.host.toolBarByName(other)->buttons.empty()) << other;

    // The icon, decoded by the host from the PNG the plug-in handed over: a 20 x 20 page with a red trim
    // edge on a transparent ground.
    ASSERT_NE(button->icon, nullptr);
    const host::HostIcon& icon = *reinterpret_cast<host::HostIcon*>(button->icon);
    ASSERT_EQ(icon.width, 20);
    ASSERT_EQ(icon.height, 20);
    EXPECT_EQ(icon.pixels[0] >> 24, 0u) << "transparent corner";
    EXPECT_EQ(icon.pixels[4 * 20 + 5], 0xFFD22828u) << "trim edge";
    EXPECT_EQ(icon.pixels[10 * 20 + 10], 0xFFFFFFFFu) << "paper";

    ASSERT_EQ(kalvet.host.registeredTools().size(), 1u);
    AVTool tool = kalvet.host.registeredTools()[0];
#if defined(KALVET_PLATFORM_WIN)
    EXPECT_EQ(tool->size, 88u);
#else
    EXPECT_EQ(tool->size, 192u);
#endif
    ASSERT_NE(tool->getType, nullptr);
    EXPECT_EQ(tool->getType(tool), button->name);
    EXPECT_EQ(tool->activate, nullptr);
    EXPECT_EQ(tool->doClick, nullptr);
}

TEST(ToolButton, PopUpListsTheCommandsAndADismissedPopUpDispatchesNothing) {
    startWithoutSettings();
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    openDocument(kalvet);
    kalvet.host.trace().clear();
#if defined(KALVET_PLATFORM_MAC)
    host::ScriptedDesktop desktop; // records any box a command would show
#endif
    ASSERT_TRUE(kalvet.chooseFromToolButton(-1));
    ASSERT_EQ(kalvet.host.popUpsShown().size(), 1u);
    const host::PopUpShown& shown = kalvet.host.popUpsShown()[0];
    ASSERT_EQ(shown.entries.size(), 3u);
    EXPECT_EQ(shown.entries[0].title, "Crop to TrimBox");
    EXPECT_EQ(shown.entries[1].title, "Crop to BleedBox");
    EXPECT_EQ(shown.entries[2].title, "Show TrimBox");
    for (const host::PopUpEntryShown& entry : shown.entries)
        EXPECT_FALSE(entry.checked) << entry.title;
    // Nothing was dispatched: no crop (no host call at all), no toggle (the settings file is still not
    // there) and no About box (which makes no host call; on Windows its modal box would never close).
    EXPECT_TRUE(kalvet.host.trace().entries().empty()) << "no host call";
    EXPECT_FALSE(std::filesystem::exists(kalvet_test::testAppSupportFolder() / "Brenholt" / "Kalvet.ini"));
#if defined(KALVET_PLATFORM_MAC)
    EXPECT_TRUE(desktop.alerts().empty());
    EXPECT_EQ(desktop.beeps(), 0);
#endif
    EXPECT_TRUE(kalvet.host.caughtExceptions().empty());

    // Picking the first entry crops.
    ASSERT_TRUE(kalvet.chooseFromToolButton(0));
    EXPECT_EQ(kalvet.host.trace().operations("PDPageSet"),
              (std::vector<std::string>{"PDPageSetCropBox", "PDPageSetMediaBox"}));
}

#if defined(KALVET_PLATFORM_MAC)
// Hosts above version 14 finish starting before the button gets its icon, on the run loop's first
// turn; older hosts get the button with its icon.
TEST(ToolButton, IconArrivesOnTheFirstRunLoopTurnFromHostVersion15) {
    for (ASInt16 version : {14, 15, 16}) {
        SCOPED_TRACE(version);
        startWithoutSettings();
        host::HostSettings settings = host::defaultHostSettings();
        settings.versionMajor = version;
        LoadedKalvet kalvet(settings);
        ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
        std::vector<host::TraceEntry> calls = kalvet.host.trace().entries();
        auto at = [&calls](const std::string& operation) {
            for (size_t i = 0; i < calls.size(); ++i)
                if (calls[i].operation == operation)
                    return static_cast<long>(i);
            return -1L;
        };
        ASSERT_GE(at("AVToolButtonNew"), 0);
        const std::string& made = calls[static_cast<size_t>(at("AVToolButtonNew"))].detail;
        if (version <= 14) {
            EXPECT_EQ(made, "with icon");
            EXPECT_EQ(at("AVToolButtonSetIcon"), -1);
        } else {
            EXPECT_EQ(made, "no icon");
            // After the last call of start-up, once the run loop turned.
            EXPECT_GT(at("AVToolButtonSetIcon"), at("AVAppRegisterTool"));
        }
        EXPECT_NE(kalvet.host.findToolButton("Kalvet")->icon, nullptr);
    }
}

// A copy of the shipped bundle in `folder` named `name`.acroplugin, whose resources a test may change: its
// module linked (so the process loads it once, as it loads a module with Objective-C classes only
// once), its Info.plist and its resources copied.
std::filesystem::path copyOfShippedBundle(const kalvet_test::TempFolder& folder, const char* name) {
    namespace fs = std::filesystem;
    const fs::path shipped = kalvet_test::pluginPath();
    const fs::path copy = fs::path(folder.path()) / (std::string(name) + ".acroplugin");
    fs::create_directories(copy / "Contents" / "MacOS");
    fs::create_symlink(shipped / "Contents" / "MacOS" / "Kalvet", copy / "Contents" / "MacOS" / "Kalvet");
    fs::copy(shipped / "Contents" / "Info.plist", copy / "Contents" / "Info.plist");
    fs::copy(shipped / "Contents" / "Resources", copy / "Contents" / "Resources");
    return copy;
}

// A bundle without its icon file: a copy of the shipped bundle without Kalvet.png.
TEST(ToolButton, WithoutItsIconTheButtonStillWorks) {
    namespace fs = std::filesystem;
    kalvet_test::TempFolder folder;
    fs::path copy = copyOfShippedBundle(folder, "NoIcon");
    fs::remove(copy / "Contents" / "Resources" / "Kalvet.png");
    for (ASInt16 version : {14, 15}) {
        startWithoutSettings();
        host::HostSettings settings = host::defaultHostSettings();
        settings.versionMajor = version;
        LoadedKalvet kalvet(settings, copy.string());
        ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
        host::HostToolButton* button = kalvet.host.findToolButton("Kalvet");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->icon, nullptr);
        EXPECT_TRUE(kalvet.host.caughtExceptions().empty());
        openDocument(kalvet);
        ASSERT_TRUE(kalvet.chooseFromToolButton(1));
        EXPECT_EQ(kalvet.host.trace().operations("PDPageSetCropBox").size(), 0u) << "no BleedBox on the page";
        EXPECT_EQ(kalvet.host.popUpsShown().size(), 1u);
    }
}

// A bundle whose resources hold default settings, "Prefs_E.ini" with the overlay off and "Prefs_D.ini"
// with it on: without a settings file the plug-in starts from the one of the host's language (the
// check mark of "Show TrimBox" tells which), and writes no file for it.
TEST(DefaultSettings, WithoutASettingsFileThePrefsResourceOfTheLanguageIsTheText) {
    namespace fs = std::filesystem;
    kalvet_test::TempFolder folder;
    fs::path copy = copyOfShippedBundle(folder, "WithPrefs");
    kalvet_test::writeBytes((copy / "Contents" / "Resources" / "Prefs_E.ini").string(),
                            "\r[General]\rShowTrimBox=0\r");
    kalvet_test::writeBytes((copy / "Contents" / "Resources" / "Prefs_D.ini").string(),
                            "\r[General]\rShowTrimBox=1\r");
    expectDefaultSettingsFromTheLanguage(copy.string());
}
#else
// On Windows the button has its icon from the start, whatever the host's version: it is made with it,
// and never set later.
TEST(ToolButton, MadeWithItsIconAtEveryHostVersion) {
    for (ASInt16 version : {9, 14, 15, 16, 20}) {
        SCOPED_TRACE(version);
        startWithoutSettings();
        host::HostSettings settings = host::defaultHostSettings();
        settings.versionMajor = version;
        LoadedKalvet kalvet(settings);
        ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
        const std::vector<host::TraceEntry>& calls = kalvet.host.trace().entries();
        const auto made = std::find_if(calls.begin(), calls.end(), [](const host::TraceEntry& call) {
            return call.operation == "AVToolButtonNew";
        });
        ASSERT_NE(made, calls.end());
        EXPECT_EQ(made->detail, "with icon");
        EXPECT_TRUE(kalvet.host.trace().operations("AVToolButtonSetIcon").empty());
        ASSERT_NE(kalvet.host.findToolButton("Kalvet"), nullptr);
        EXPECT_NE(kalvet.host.findToolButton("Kalvet")->icon, nullptr);
    }
}

// A library whose icon the host cannot read: a copy of the shipped Kalvet.api whose PNG resource
// "KALVET" is replaced by bytes that are no image, through Windows' own resource update. (Wine's
// UpdateResource does not delete a resource, so the resource cannot be taken out altogether.)

BOOL CALLBACK collectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR languages) {
    reinterpret_cast<std::vector<WORD>*>(languages)->push_back(language);
    return TRUE;
}

// A library whose resources hold default settings, "PREFS_E" of type "INI" with the overlay off and
// "PREFS_D" with it on, added to a copy of the shipped Kalvet.api through Windows' own resource update:
// without a settings file the plug-in starts from the one of the host's language, and writes no file
// for it.
TEST(DefaultSettings, WithoutASettingsFileThePrefsResourceOfTheLanguageIsTheText) {
    kalvet_test::TempFolder folder;
    std::string copy = folder.join("WithPrefs.api");
    ASSERT_TRUE(CopyFileW(host::wideFromUtf8(kalvet_test::pluginPath()).c_str(),
                          host::wideFromUtf8(copy).c_str(), FALSE));
    HANDLE update = BeginUpdateResourceW(host::wideFromUtf8(copy).c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    char off[] = "\r[General]\rShowTrimBox=0\r";
    char on[] = "\r[General]\rShowTrimBox=1\r";
    const WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    ASSERT_TRUE(UpdateResourceW(update, L"INI", L"PREFS_E", neutral, off, sizeof off - 1));
    ASSERT_TRUE(UpdateResourceW(update, L"INI", L"PREFS_D", neutral, on, sizeof on - 1));
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
    expectDefaultSettingsFromTheLanguage(copy);
}

TEST(ToolButton, WithAnUnreadableIconTheButtonStillWorks) {
    kalvet_test::TempFolder folder;
    std::string copy = folder.join("NoIcon.api");
    ASSERT_TRUE(CopyFileW(host::wideFromUtf8(kalvet_test::pluginPath()).c_str(),
                          host::wideFromUtf8(copy).c_str(), FALSE));
    std::vector<WORD> languages;
    HMODULE data = LoadLibraryExW(host::wideFromUtf8(copy).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr);
    EnumResourceLanguagesW(data, L"PNG", L"KALVET", &collectLanguage, reinterpret_cast<LONG_PTR>(&languages));
    FreeLibrary(data);
    ASSERT_FALSE(languages.empty());
    HANDLE update = BeginUpdateResourceW(host::wideFromUtf8(copy).c_str(), FALSE);
    ASSERT_NE(update, nullptr);
    char notAnImage[] = "no image";
    for (WORD language : languages)
        ASSERT_TRUE(UpdateResourceW(update, L"PNG", L"KALVET", language, notAnImage, sizeof notAnImage));
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
    data = LoadLibraryExW(host::wideFromUtf8(copy).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr);
    HRSRC icon = FindResourceW(data, L"KALVET", L"PNG");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(SizeofResource(data, icon), sizeof notAnImage);
    EXPECT_NE(FindResourceW(data, L"MYSTRINGS_E", L"XML"), nullptr) << "the other resources stay";
    FreeLibrary(data);

    startWithoutSettings();
    LoadedKalvet kalvet(host::defaultHostSettings(), copy);
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    host::HostToolButton* button = kalvet.host.findToolButton("Kalvet");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->icon, nullptr);
    EXPECT_TRUE(kalvet.host.caughtExceptions().empty());
    EXPECT_EQ(kalvet.host.trace().operations("AVAppCreateIconBundle6").size(), 1u) << "asked, and refused";
    openDocument(kalvet);
    kalvet.host.trace().clear();
    ASSERT_TRUE(kalvet.chooseFromToolButton(0));
    EXPECT_EQ(kalvet.host.trace().operations("PDPageSet"),
              (std::vector<std::string>{"PDPageSetCropBox", "PDPageSetMediaBox"}));
}
#endif

} // namespace
