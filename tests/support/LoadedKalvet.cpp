#include "LoadedKalvet.h"
#include "UserFolders.h"

#include <stdexcept>

namespace kalvet_test {

std::string pluginPath() {
    return KALVET_PLUGIN_PATH;
}

std::string testingPluginPath() {
    return KALVET_TESTING_PLUGIN_PATH;
}

LoadedKalvet::LoadedKalvet(host::HostSettings settings, const std::string& path)
    : host(std::move(settings)), loader(host) {
    useTestUserFolders();
    mLoaded = loader.load(path, mError);
}

bool LoadedKalvet::runCropCommand(ASInt32 kind) {
    auto command = reinterpret_cast<void (*)(ASInt32)>(loader.symbol("kalvetCropCommand"));
    if (command == nullptr)
        throw std::runtime_error("the plug-in exports no crop command");
    return host.guard("crop command", [&] { command(kind); });
}

ASInt16 LoadedKalvet::language() {
    auto language = reinterpret_cast<ASInt16 (*)()>(loader.symbol("kalvetLanguage"));
    if (language == nullptr)
        throw std::runtime_error("the plug-in exports no language code");
    return language();
}

} // namespace kalvet_test
