// A test host with the Kalvet plug-in loaded through its real entry point, as the host does at start.
#pragma once

#include "host/core/Host.h"
#include "host/core/PluginLoader.h"

#include <string>

namespace kalvet_test {

// The plug-in this build made (Kalvet.acroplugin or Kalvet.api), and its test build, which also
// exports the crop command and the language code.
std::string pluginPath();
std::string testingPluginPath();

class LoadedKalvet {
  public:
    // Loads the test build of the plug-in, or the plug-in at `path`.
    explicit LoadedKalvet(host::HostSettings settings = host::defaultHostSettings(),
                          const std::string& path = testingPluginPath());

    bool loaded() const { return mLoaded; }
    const std::string& loadError() const { return mError; }

    // Runs the crop command the way a menu choice would: as a callback, at the host's boundary.
    bool runCropCommand(ASInt32 kind);
    // The language code the plug-in chose at start-up.
    ASInt16 language();

    host::Host host;
    host::PluginLoader loader;

  private:
    std::string mError;
    bool mLoaded = false;
};

} // namespace kalvet_test
