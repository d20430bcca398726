// A test host with the Kalvet plug-in loaded through its real entry point, as the host does at start.
#pragma once

#include "host/core/Host.h"
#include "host/core/PluginLoader.h"

#include <string>

namespace kalvet_test {

// The plug-in bundle this build made.
std::string bundlePath();

class LoadedKalvet {
  public:
    explicit LoadedKalvet(host::HostSettings settings = host::defaultHostSettings());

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
