/*
 * Runs the menus, choose and about commands against the plug-in loaded in the host. Each loads the
 * plug-in through the Session first and may open a FILE argument. menus then walks the host's
 * menubar and tool bars, printing what the plug-in owns, while choose and about execute one item
 * under a ScriptedDesktop that gathers the boxes it shows. Listings go to data(), choose's outcome
 * to results() and failures to tellError, with session.printTrace following the plug-in's calls.
 */
#include "MenuCommands.h"

#include "plugin/CommandList.h"

#include "TextWidth.h"
#include "host/core/Translation.h"
#include "host/core/mac/ScriptedDesktop.h"

#include <iostream>

namespace cli {

using host::formatted;
using host::translated;

namespace {

// Splits at every ">" and trims spaces only: "Edit > Kalvet > Show TrimBox" gives "Edit", "Kalvet"
// and "Show TrimBox". Looping while start is at most the size keeps a trailing empty title, so
// "A>" gives "A" and "".
std::vector<std::string> splitTitles(const std::string& path) {
    std::vector<std::string> titles;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('>', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t first = part.find_first_not_of(' ');
        size_t last = part.find_last_not_of(' ');
        titles.push_back(first == std::string::npos ? std::string() : part.substr(first, last - first + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return titles;
}

// Prints one row per item: a mark box, the title padded to 28 characters, a greyed label or blanks
// padded to 10, then the item's name. A submenu's items follow, indented four spaces more.
void printItem(host::Host& hostApp, host::HostMenuItem* item, const std::string& indent) {
    if (item->title == "-") {
        data() << indent << "----------\n";
        return;
    }
    bool enabled = hostApp.isMenuItemEnabled(item);
    bool marked = hostApp.isMenuItemMarked(item);
    // Columns by characters, as the titles may hold letters of more than one byte.
    data() << indent << (marked ? "[x] " : "    ") << cli::padded(utf8FromMacRoman(item->title), 28)
           << (enabled ? std::string(10, ' ') : cli::padded(translated("(greyed)"), 10)) << item->name
           << "\n";
    if (item->submenu != nullptr)
        for (host::HostMenuItem* child : item->submenu->items)
            printItem(hostApp, child, indent + "    ");
}

// Opens FILE, the argument at `index`, when there is one. False when it cannot be opened.
bool openOptionalFile(Session& session, size_t index) {
    // A missing argument at `index` is no error; the command then runs with no document open.
    if (session.options.arguments.size() <= index)
        return true;
    const std::string& path = session.options.arguments[index];
    std::unique_ptr<host::DocumentBackend> backend = session.open(path);
    if (!backend)
        return false;
    session.host.openDocument(std::move(backend), path);
    return true;
}

} // namespace

int runMenus(Session& session) {
    if (!session.loadPlugin())
        return kPluginError;
    if (!openOptionalFile(session, 1))
        return kDocumentError;
    host::Host& hostApp = session.host;
    data() << (hostApp.activeWindow() != nullptr
                   ? formatted(translated("with {1} open"), {hostApp.activeWindow()->document->path})
                   : std::string(translated("with no document open")))
           << "\n";
    for (host::HostMenu* menu : hostApp.menubar()) {
        // A menu is listed only when at least one of its items has an owner, and then only those
        // items are printed.
        bool ours = false;
        for (host::HostMenuItem* item : menu->items)
            ours = ours || item->owner != nullptr;
        if (!ours)
            continue;
        data() << menu->title << "\n";
        for (host::HostMenuItem* item : menu->items)
            if (item->owner != nullptr)
                printItem(hostApp, item, "  ");
    }
    for (const std::string& barName : hostApp.settings().toolBars) {
        host::HostToolBar* bar = hostApp.toolBarByName(barName);
        for (host::HostToolButton* button : bar->buttons) {
            // A button name that the atom table cannot turn back into text prints as "?".
            const char* name = hostApp.atoms().toString(button->name);
            data() << formatted(translated("tool bar {1}: button {2}, help \"{3}\", "),
                                {barName, name != nullptr ? name : "?", button->helpText});
            if (button->icon != nullptr) {
                const host::HostIcon& icon = *reinterpret_cast<host::HostIcon*>(button->icon);
                data() << formatted(translated("icon {1} x {2}"),
                                    {std::to_string(icon.width), std::to_string(icon.height)})
                       << "\n";
            } else {
                data() << translated("no icon") << "\n";
            }
        }
    }
    // What the plug-in's compute-enabled and compute-marked procedures asked of the host.
    session.printTrace();
    return kOk;
}

// ITEM is looked up first by its item name, then by its ">"-separated titles converted to the
// host's encoding, then by its last title against the English titles in kKalvetCommands.
int runChoose(Session& session) {
    const std::vector<std::string>& args = session.options.arguments;
    if (!session.loadPlugin())
        return kPluginError;
    if (!openOptionalFile(session, 2))
        return kDocumentError;
    host::Host& hostApp = session.host;
    host::HostMenuItem* item = hostApp.findMenuItem(args[1]);
    if (item == nullptr) {
        // Titles are matched as the host holds them, in its 8-bit encoding.
        std::vector<std::string> titles;
        for (const std::string& title : splitTitles(args[1]))
            titles.push_back(macRomanFromUtf8(title));
        item = hostApp.findMenuItemByTitles(titles);
    }
    if (item == nullptr) {
        // A script written in English works in every language: the last title is matched against the
        // English titles of the plug-in's commands.
        const std::vector<std::string> titles = splitTitles(args[1]);
        for (const KalvetCommand& command : kKalvetCommands)
            if (!titles.empty() && titles.back() == command.englishTitle)
                item = hostApp.findMenuItem(command.itemName);
    }
    if (item == nullptr) {
        tellError(formatted(translated("no menu item {1}"), {args[1]}));
        return kPluginError;
    }
    // A submenu or a separator cannot be chosen; this is a usage error thrown to the caller rather
    // than an exit code.
    if (item->submenu != nullptr || item->title == "-") {
        throw UsageError(formatted(item->submenu != nullptr
                                       ? translated("{1} opens a submenu; choose one of its items")
                                       : translated("{1} is a separator"),
                                   {args[1]}));
    }
    // Counted before the item runs, so that only an exception caught during this choice fails it.
    size_t caughtBefore = hostApp.caughtExceptions().size();
    if (!hostApp.isMenuItemEnabled(item)) {
        tellError(formatted(translated("{1} is greyed out"), {args[1]}));
        return kPluginError;
    }
    // Cleared after the enabled check, so the trace printed shows only the calls the choice itself
    // made.
    hostApp.trace().clear();
    // Every box the plug-in shows is printed. Besides the About box it shows one only to report a
    // failure (the settings file that cannot be written), and then the command has failed.
    host::ScriptedDesktop desktop;
    hostApp.executeMenuItem(item);
    session.printTrace();
    for (const KalvetDesktop::Alert& alert : desktop.alerts()) {
        tellError(formatted(translated("the plug-in showed a box: {1}: "), {alert.windowTitle}) +
                  alert.messageText +
                  (alert.informativeText.empty() ? std::string() : " (" + alert.informativeText + ")"));
    }
    // An exception the host caught wins over any box shown and gives kDocumentError with the
    // latest message.
    if (hostApp.caughtExceptions().size() != caughtBefore) {
        tellError(
            formatted(translated("{1} failed: {2}"), {args[1], hostApp.caughtExceptions().back().message}));
        return kDocumentError;
    }
    const std::string title = utf8FromMacRoman(item->title);
    // The About item shows a box when it succeeds, so only other items count a box as a failure.
    if (!desktop.alerts().empty() && item->name != "KALVET:about") {
        tellError(formatted(translated("{1} failed, as the box says"), {title}));
        return kSaveError;
    }
    results() << formatted(translated("chose {1} ({2})"), {title, item->name});
    // Only an item with a compute-marked procedure reports its state after the choice.
    if (item->computeMarked != nullptr)
        results() << (hostApp.isMenuItemMarked(item) ? translated(": now on") : translated(": now off"));
    results() << "\n";
    return kOk;
}

// Prints each box the About item showed: its title, its message and any informative text,
// separated by blank lines. No box at all gives kPluginError.
int runAbout(Session& session) {
    if (!session.loadPlugin())
        return kPluginError;
    host::HostMenuItem* item = session.host.findMenuItem("KALVET:about");
    if (item == nullptr) {
        tellError(translated("the plug-in has no About item"));
        return kPluginError;
    }
    host::ScriptedDesktop desktop;
    session.host.trace().clear();
    session.host.executeMenuItem(item);
    session.printTrace();
    for (const KalvetDesktop::Alert& alert : desktop.alerts()) {
        data() << alert.windowTitle << "\n\n" << alert.messageText << "\n";
        if (!alert.informativeText.empty())
            data() << "\n" << alert.informativeText << "\n";
    }
    return desktop.alerts().empty() ? kPluginError : kOk;
}

} // namespace cli
