/*
 * Loads the plug-in into a test host once the process has switched to the test user folders. It
 * then drives the plug-in's commands by the fixed menu item names defined here, or through its
 * tool button.
 */
#include "LoadedKalvet.h"
#include "UserFolders.h"

namespace kalvet_test {

const char kCropToTrimBoxItem[] = "KALVET:cropToTrimBox";
const char kCropToBleedBoxItem[] = "KALVET:cropToBleedBox";
const char kShowTrimBoxItem[] = "KALVET:showTrimBox";
const char kAboutItem[] = "KALVET:about";

std::string pluginPath() {
    return KALVET_PLUGIN_PATH;
}

LoadedKalvet::LoadedKalvet(host::HostSettings settings, const std::string& path)
    : host(std::move(settings)), loader(host) {
    // The folders are switched before loading, so whatever the plug-in does at start uses the
    // test's own folders; the outcome is kept in mLoaded and mError.
    useTestUserFolders();
    mLoaded = loader.load(path, mError);
}

bool LoadedKalvet::chooseMenuItem(const std::string& name) {
    host::HostMenuItem* item = host.findMenuItem(name);
    return item != nullptr && host.executeMenuItem(item);
}

bool LoadedKalvet::runCropCommand(ASInt32 kind) {
    // Any kind other than 1 picks the BleedBox item, not just 2.
    return chooseMenuItem(kind == 1 ? kCropToTrimBoxItem : kCropToBleedBoxItem);
}

bool LoadedKalvet::chooseFromToolButton(int entry) {
    host::HostToolButton* button = host.findToolButton("Kalvet");
    if (button == nullptr)
        return false;
    // The answer is set before the click that shows the pop-up.
    host.answerNextPopUp(entry);
    return host.clickToolButton(button);
}

std::string LoadedKalvet::menuItemTitle(const std::string& name) {
    host::HostMenuItem* item = host.findMenuItem(name);
    return item != nullptr ? item->title : std::string();
}

} // namespace kalvet_test
