// A plug-in library opened by the host: its entry point and the platform data the entry point receives.
// One implementation per platform: the macOS bundle (mac/) and the Windows library (win/).
#pragma once

#include "../../sdk/PISetup.h"

#include <memory>
#include <string>

namespace host {

class PluginModule {
  public:
    virtual ~PluginModule() = default;
    virtual PIEntryPointProc entryPoint() = 0;
    // What the entry point receives as its fourth argument.
    virtual void* platformData() = 0;
    // Another exported symbol of the module, or null.
    virtual void* symbol(const char* name) = 0;

    // Opens the plug-in at `path` (Kalvet.acroplugin or Kalvet.api). Null, with the reason in `error`,
    // when there is nothing to load or it has no entry point.
    static std::unique_ptr<PluginModule> open(const std::string& path, std::string& error);
};

} // namespace host
