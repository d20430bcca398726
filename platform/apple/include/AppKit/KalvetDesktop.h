// NOT AN APPLE API. The test host's hook into the AppKit stand-in: there is no screen and no person
// here, so the host installs a desktop driver that stands in for both. The driver decides what the
// person does with each alert (which button, or Escape, or Command-period) and is told of everything
// shown: each alert as it appears and each system beep. Plain C++, so the host needs no Objective-C.
//
// Without a driver installed an alert answers with its first button at once, a beep makes no sound,
// and nothing is recorded: headless runs never wait for a person.
//
// Also here: the event NSApp reports as its current event, which the host sets while it hands a click
// to the plug-in, and the pop-up chooser that picks an entry of each context menu shown. Without a
// chooser every context menu is dismissed.
#pragma once

#include <string>
#include <vector>

namespace KalvetDesktop {

// An alert as it is on screen when the person answers it.
struct Alert {
    std::string windowTitle;     // "" until set with [[alert window] setTitle:]
    std::string messageText;     // "Alert" when none was set, as on a Mac
    std::string informativeText; // "" when none was set
    // In the order they were added: the first is the default button (Return), the rightmost on screen.
    std::vector<std::string> buttonTitles;
    bool hasIcon = false; // false: the alert shows the application's icon
    long iconPixelsWide = 0;
    long iconPixelsHigh = 0;
};

// What the person does with an alert.
struct AlertAnswer {
    enum class Action { pressButton, pressEscape, pressCommandPeriod };
    Action action = Action::pressButton;
    int button = 0; // for pressButton: the index into Alert::buttonTitles

    static AlertAnswer press(int buttonIndex) { return AlertAnswer{Action::pressButton, buttonIndex}; }
    static AlertAnswer escape() { return AlertAnswer{Action::pressEscape, 0}; }
    static AlertAnswer commandPeriod() { return AlertAnswer{Action::pressCommandPeriod, 0}; }
};

class Driver {
  public:
    virtual ~Driver() = default;
    // The person's answer to `alert`, which is on screen now. Pressing a button the alert lacks raises
    // std::out_of_range from runModal. Escape and Command-period press the button whose key equivalent
    // is Escape (a button titled "Cancel"); an alert without one ignores them, as on a Mac, and the
    // driver is asked again while the alert stays up (after 100 ignored presses in a row runModal
    // raises std::runtime_error, where a Mac would wait for ever).
    virtual AlertAnswer answerAlert(const Alert& alert) = 0;
    // NSBeep sounded.
    virtual void beep() = 0;
};

// Installs `driver` (null: none) and returns the driver it replaces. The driver is not owned.
Driver* installDriver(Driver* driver);
Driver* installedDriver();

// The event [NSApp currentEvent] reports, in screen coordinates (origin bottom left, as AppKit has it).
struct MouseEvent {
    enum class Type { leftMouseDown, rightMouseDown };
    Type type = Type::leftMouseDown;
    double x = 0;
    double y = 0;
    unsigned long modifierFlags = 0; // NSEventModifierFlags
    // True: the click is in the application's main window, whose content view the event's window has.
    bool inWindow = true;
};

// Makes `event` the application's current event (null: none) and creates the shared application,
// so NSApp is set from now on.
void setCurrentEvent(const MouseEvent* event);

// A context menu as it is on screen.
struct PopUpEntry {
    std::string title;
    bool checked = false; // NSControlStateValueOn
    bool enabled = true;
};
struct PopUpMenu {
    std::vector<PopUpEntry> entries;
};

class PopUpChooser {
  public:
    virtual ~PopUpChooser() = default;
    // The index of the entry the person picks in `menu`, which is on screen now, or -1 when they close
    // it without a choice. A disabled entry or an index out of range is taken as no choice.
    virtual int choosePopUpEntry(const PopUpMenu& menu) = 0;
};

// Installs `chooser` (null: none) and returns the one it replaces. The chooser is not owned.
PopUpChooser* installPopUpChooser(PopUpChooser* chooser);
PopUpChooser* installedPopUpChooser();

} // namespace KalvetDesktop
