// The plug-in's commands in one list: for each command its number, the string-table key of its title,
// its menu item and where that item goes, and its entry in the tool button's pop-up. Everything else about
// the commands is derived from this file: the command numbers (kAboutCommand, ...), getCmdStr's keys
// (plugin/Commands.cpp), the menu items (plugin/Menus.cpp), the pop-up of both tool button halves
// (plugin/win/ToolButtonPlatform.cpp, plugin/mac/ToolButtonPlatform.mm) and the crop kinds of kalvet-host
// (host/cli/CropCommand.cpp). A crop command's number is the crop's box kind, and its box is the one the crop
// reads for that kind (crop/CropKinds.h). The file is plain data and includes nothing but that plain list of
// boxes, so that the test host reads the same list.
//
// Adding a command is one line below, its titles in both string tables, its case in doKalvet and its
// tests (CONTRIBUTING.md, "A menu command, end to end").
//
// A command is X(name, number, titleKey, englishTitle, itemName, menu, position, popUpEntry, state):
//   name          k<name>Command is its number's constant
//   number        what doKalvet takes and the menu item's execute procedure gets; the numbers are 0, 1,
//                 2, ... in the order of the list
//   titleKey      the key of its title in the string tables; a final '…' is no part of the key, the title
//                 lookup adds it to the title it finds
//   englishTitle  the title as the English string table gives it, for the test host's messages about a
//                 command the plug-in does not offer (a test holds it to the table)
//   itemName      its menu item's name, by which the host and scripts find the item
//   menu          the menu its item goes in: the Kalvet submenu at the end of "Edit", or the host's menu
//                 of plug-in About items ("AboutExtensions")
//   position      the item's place among the plug-in's items of that menu, from 0
//   popUpEntry    its entry in the tool button's pop-up, from 0; -1 when the pop-up does not offer it
//   state         what its item shows besides its title: nothing, grey while no document window is
//                 active (the submenu item only), or a check mark while the TrimBox is shown (the item and
//                 the pop-up entry)
//
// Example. The entry
//     X(CropToTrimBox, 1, "cropToTrimBox", "Crop to TrimBox", "KALVET:cropToTrimBox", kKalvetSubmenu, 0, 0,
//       kGreyWithoutDocument)
// gives kCropToTrimBoxCommand = 1, getCmdStr(1) == "cropToTrimBox", the first item of the Kalvet submenu
// named "KALVET:cropToTrimBox" and grey without a document, the first entry of the pop-up, and the crop
// kind of `kalvet-host crop trim`, whose box, "TrimBox", the crop reads for kind 1.
#pragma once

#include "crop/CropKinds.h"

// Where a command's menu item goes.
enum CommandMenu {
    kKalvetSubmenu,
    kAboutExtensionsMenu,
};

// What a command's menu item shows besides its title.
enum CommandState {
    kPlainItem,
    kGreyWithoutDocument,
    kCheckedWhileTrimBoxShown,
};

// The About title's key ends in the ellipsis (U+2026, "\xE2\x80\xA6" in UTF-8).
#define KALVET_COMMANDS(X)                                                                                   \
    X(About, 0, "aboutMenu\xE2\x80\xA6", "Kalvet\xE2\x80\xA6", "KALVET:about", kAboutExtensionsMenu, 0, -1,  \
      kPlainItem)                                                                                            \
    X(CropToTrimBox, 1, "cropToTrimBox", "Crop to TrimBox", "KALVET:cropToTrimBox", kKalvetSubmenu, 0, 0,    \
      kGreyWithoutDocument)                                                                                  \
    X(CropToBleedBox, 2, "cropToBleedBox", "Crop to BleedBox", "KALVET:cropToBleedBox", kKalvetSubmenu, 1,   \
      1, kGreyWithoutDocument)                                                                               \
    X(ShowTrimBox, 3, "showTrimBox", "Show TrimBox", "KALVET:showTrimBox", kKalvetSubmenu, 2, 2,             \
      kCheckedWhileTrimBoxShown)

// The command numbers: k<name>Command.
#define KALVET_COMMAND_NUMBER(name, number, titleKey, englishTitle, itemName, menu, position, popUpEntry,    \
                              state)                                                                         \
    k##name##Command = number,
enum { KALVET_COMMANDS(KALVET_COMMAND_NUMBER) };
#undef KALVET_COMMAND_NUMBER

// One command of the list.
struct KalvetCommand {
    int number;
    const char* titleKey;
    const char* englishTitle;
    const char* itemName;
    CommandMenu menu;
    int position;
    int popUpEntry;
    const char* boxName; // the page box a crop command crops to; null for any other command
    CommandState state;
};

// The list as a table, in the order of the list: the command numbered n is kKalvetCommands[n].
#define KALVET_COMMAND_ENTRY(name, number, titleKey, englishTitle, itemName, menu, position, popUpEntry,     \
                             state)                                                                          \
    {number, titleKey, englishTitle, itemName, menu, position, popUpEntry, cropBoxName(number), state},
inline constexpr KalvetCommand kKalvetCommands[] = {KALVET_COMMANDS(KALVET_COMMAND_ENTRY)};
#undef KALVET_COMMAND_ENTRY
inline constexpr int kKalvetCommandCount =
    static_cast<int>(sizeof kKalvetCommands / sizeof kKalvetCommands[0]);

// The command whose item is at `position` of `menu`, or null when none is.
constexpr const KalvetCommand* commandInMenu(CommandMenu menu, int position) {
    for (const KalvetCommand& command : kKalvetCommands)
        if (command.menu == menu && command.position == position)
            return &command;
    return nullptr;
}

// The command of the pop-up's entry `entry`, or null when there is none.
constexpr const KalvetCommand* commandInPopUp(int entry) {
    for (const KalvetCommand& command : kKalvetCommands)
        if (command.popUpEntry == entry)
            return &command;
    return nullptr;
}

// Checks of the list, at compile time wherever it is included.
namespace kalvet_command_list {

constexpr bool sameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The numbers are 0, 1, 2, ... in the order of the list, so that a number indexes the table.
constexpr bool numberedInOrder() {
    for (int index = 0; index < kKalvetCommandCount; ++index)
        if (kKalvetCommands[index].number != index)
            return false;
    return true;
}

// No two items share a name: the host finds an item by its name.
constexpr bool itemNamesDiffer() {
    for (int i = 0; i < kKalvetCommandCount; ++i)
        for (int j = i + 1; j < kKalvetCommandCount; ++j)
            if (sameText(kKalvetCommands[i].itemName, kKalvetCommands[j].itemName))
                return false;
    return true;
}

// Whether some command sits at `position` of `menu`, or at the pop-up's entry `entry`. By index, not
// by pointer: a sanitizer build makes pointer comparisons no constant expressions.
constexpr bool placeTaken(CommandMenu menu, int position) {
    for (int i = 0; i < kKalvetCommandCount; ++i)
        if (kKalvetCommands[i].menu == menu && kKalvetCommands[i].position == position)
            return true;
    return false;
}

constexpr bool popUpEntryTaken(int entry) {
    for (int i = 0; i < kKalvetCommandCount; ++i)
        if (kKalvetCommands[i].popUpEntry == entry)
            return true;
    return false;
}

// The places of a menu's items are 0, 1, 2, ... with none left out or taken twice; so are the pop-up's
// entries.
constexpr bool placesAreOneRun() {
    for (int i = 0; i < kKalvetCommandCount; ++i) {
        const KalvetCommand& command = kKalvetCommands[i];
        if (command.position < 0 || command.popUpEntry < -1)
            return false;
        for (int j = 0; j < kKalvetCommandCount; ++j) {
            const KalvetCommand& other = kKalvetCommands[j];
            if (j != i && ((other.menu == command.menu && other.position == command.position) ||
                           (command.popUpEntry >= 0 && other.popUpEntry == command.popUpEntry)))
                return false;
        }
        if (command.position > 0 && !placeTaken(command.menu, command.position - 1))
            return false;
        if (command.popUpEntry > 0 && !popUpEntryTaken(command.popUpEntry - 1))
            return false;
    }
    return true;
}

// Every command has a title key, an English title and an item name.
constexpr bool textsPresent() {
    for (const KalvetCommand& command : kKalvetCommands)
        if (command.titleKey == nullptr || command.titleKey[0] == '\0' || command.englishTitle == nullptr ||
            command.englishTitle[0] == '\0' || command.itemName == nullptr || command.itemName[0] == '\0')
            return false;
    return true;
}

static_assert(textsPresent(), "a command lacks its title key, English title or item name");
static_assert(numberedInOrder(), "the command numbers are 0, 1, 2, ... in the order of the list");
static_assert(itemNamesDiffer(), "two commands' menu items have the same name");
static_assert(placesAreOneRun(),
              "a menu's item places or the pop-up's entries are not 0, 1, 2, ... each once");

} // namespace kalvet_command_list
