/*
 * Loads a plug-in by calling its entry point, its set-up procedure and then three start-up
 * callbacks from the handshake, each plug-in call made under mHost.guard. Any failure closes the
 * library and marks the plug-in notLoaded. mModule and mHandshake stay from load to unload, so
 * that unload can reach PluginUnload.
 */
#include "PluginLoader.h"
#include "EventScope.h"
#include "Translation.h"

namespace host {

namespace {
HFT ACCB1 hostGetHFT(const char* tableName, ASVersion leastVersion) {
    return Host::current().tableFor(tableName, leastVersion);
}
} // namespace

// Loading and unloading run as host events of their own, like the start and end of the application.
bool PluginLoader::load(const std::string& path, std::string& error) {
    // A plug-in already loaded gets its PluginUnload and is closed before another library opens.
    unload();
    EventScope event;
    mModule = PluginModule::open(path, error);
    if (!mModule)
        return false;

    ASInt32 handshakeVersion = 0;
    PISetupSDKProcType setupProc = nullptr;
    bool entered = false;
    mHost.guard("entry point", [&] {
        entered = mModule->entryPoint()(static_cast<ASInt32>(HANDSHAKE_V0200), &handshakeVersion, &setupProc,
                                        mModule->platformData()) != 0;
    });
    mHost.recordLifecycle("entry");
    // The entry point must return non-zero, supply a set-up procedure and echo version 2.0; any
    // one missing refuses the plug-in.
    if (!entered || setupProc == nullptr || static_cast<ASUns32>(handshakeVersion) != HANDSHAKE_V0200) {
        error = translated("the plug-in's entry point refused handshake version 2.0");
        fail();
        return false;
    }

    mHandshake = PIHandshakeData{};
    mHandshake.size = sizeof mHandshake;
    PISDKData sdkData{};
    sdkData.size = sizeof sdkData;
    sdkData.handshakeVersion = HANDSHAKE_V0200;
    sdkData.extensionID = reinterpret_cast<ExtensionID>(&mHost.extension());
    sdkData.getHFT = &hostGetHFT;
    sdkData.handshakeData = &mHandshake;
    // Cleared so that a reason left over from an earlier load is not reported for this one.
    mHost.setSetupFailure(std::string());
    bool setUp = false;
    mHost.guard("PISetupSDK", [&] { setUp = setupProc(HANDSHAKE_V0200, &sdkData) != 0; });
    mHost.recordLifecycle("setup");
    if (!setUp) {
        error = formatted(translated("set-up failed: {1}"),
                          {mHost.setupFailure().empty() ? std::string(translated("the plug-in refused"))
                                                        : mHost.setupFailure()});
        fail();
        return false;
    }
    const char* name = mHost.atoms().toString(mHandshake.extensionName);
    mHost.extension().name = name == nullptr ? std::string() : name;
    mHost.recordLifecycle("handshake");
    mHost.setPluginState(PluginState::setUp);

    // The three run in this order and stop at the first that fails; callLifecycle records each
    // name before calling, so lifecycle().back() names the one that failed.
    if (!callLifecycle("PluginExportHFTs", mHandshake.exportHFTsCallback) ||
        !callLifecycle("PluginImportReplaceAndRegister", mHandshake.importReplaceAndRegisterCallback) ||
        !callLifecycle("PluginInit", mHandshake.initCallback)) {
        error = formatted(translated("the plug-in's start-up failed in {1}"), {mHost.lifecycle().back()});
        fail();
        return false;
    }
    mHost.setPluginState(PluginState::initialised);
    return true;
}

bool PluginLoader::callLifecycle(const char* name, ASCallback callback) {
    mHost.recordLifecycle(name);
    // A missing callback counts as a failure, after its name has been recorded.
    if (callback == nullptr)
        return false;
    bool ok = false;
    auto proc = reinterpret_cast<PIInitProcType>(callback);
    return mHost.guard(name, [&] { ok = proc() != 0; }) && ok;
}

void PluginLoader::unload() {
    if (!mModule)
        return;
    EventScope event;
    // PluginUnload is called only for a plug-in that got through PluginInit.
    if (mHost.pluginState() == PluginState::initialised)
        callLifecycle("PluginUnload", mHandshake.unloadCallback);
    mModule.reset();
    mHost.setPluginState(PluginState::unloaded);
}

void PluginLoader::fail() {
    mModule.reset();
    mHost.setPluginState(PluginState::notLoaded);
}

} // namespace host
