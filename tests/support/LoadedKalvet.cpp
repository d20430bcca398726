#include "LoadedKalvet.h"

#include <stdexcept>

namespace kalvet_test {

std::string bundlePath() {
    return KALVET_BUNDLE_PATH;
}

LoadedKalvet::LoadedKalvet(host::HostSettings settings) : host(std::move(settings)), loader(host) {
    mLoaded = loader.load(bundlePath(), mError);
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
