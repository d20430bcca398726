// Loads the plug-in as the real host does: entry point, set-up (tables imported), handshake, then the
// four life-cycle callbacks in order; and unloads it at shut-down.
#pragma once

#include "Host.h"
#include "PluginModule.h"

namespace host {

class PluginLoader {
  public:
    explicit PluginLoader(Host& host) : mHost(host) {}
    ~PluginLoader() { unload(); }

    // True when the plug-in reached PluginInit; otherwise false with the reason in `error`, and nothing
    // of the plug-in stays loaded.
    bool load(const std::string& path, std::string& error);
    // Calls PluginUnload and closes the library. Does nothing when no plug-in is loaded.
    void unload();
    // An exported symbol of the loaded plug-in, or null.
    void* symbol(const char* name) { return mModule ? mModule->symbol(name) : nullptr; }

  private:
    bool callLifecycle(const char* name, ASCallback callback);
    void fail();

    Host& mHost;
    std::unique_ptr<PluginModule> mModule;
    PIHandshakeData mHandshake{};
};

} // namespace host
