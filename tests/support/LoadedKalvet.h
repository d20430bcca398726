// A test host with the Kalvet plug-in loaded through its real entry point, as the host does at start,
// and driven the way a person drives it: through its menu items and its tool button.
#pragma once

#include "host/core/Host.h"
#include "host/core/PluginLoader.h"

#include <string>

namespace kalvet_test {

// The plug-in this build made and ships (Kalvet.acroplugin or Kalvet.api).
std::string pluginPath();

// Menu item names of the plug-in's commands.
extern const char kCropToTrimBoxItem[];
extern const char kCropToBleedBoxItem[];
extern const char kShowTrimBoxItem[];
extern const char kAboutItem[];

class LoadedKalvet {
  public:
    // Loads the plug-in at `path`.
    explicit LoadedKalvet(host::HostSettings settings = host::defaultHostSettings(),
                          const std::string& path = pluginPath());

    bool loaded() const { return mLoaded; }
    const std::string& loadError() const { return mError; }

    // Chooses the menu item `name` as a person would. False when there is no such item, it is grey, or
    // its procedure raised.
    bool chooseMenuItem(const std::string& name);
    // "Crop to TrimBox" (kind 1) or "Crop to BleedBox" (kind 2) from the submenu.
    bool runCropCommand(ASInt32 kind);
    // Clicks the "Kalvet" tool button and picks entry `entry` of its pop-up (-1: closes it without a
    // choice). False when the button is missing or its procedure raised.
    bool chooseFromToolButton(int entry);
    // The title the item `name` shows (host 8-bit encoding), or "" when it is missing.
    std::string menuItemTitle(const std::string& name);

    host::Host host;
    host::PluginLoader loader;

  private:
    std::string mError;
    bool mLoaded = false;
};

} // namespace kalvet_test
