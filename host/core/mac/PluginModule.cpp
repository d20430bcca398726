// Opens a macOS plug-in bundle: the loadable module in Contents/MacOS, its entry point AcroPluginMain,
// and the entry data holding the plug-in's bundle reference and the host application's.
//
// A module that defines Objective-C classes stays in the process once loaded, as on macOS, where such
// an image cannot be unloaded: the Objective-C runtime keeps its classes. Loading the same bundle again
// finds the module already there, with its process-wide values as the last run left them.
#include "../PluginModule.h"
#include "../Translation.h"

#include <CoreFoundation/CoreFoundation.h>

#include <dlfcn.h>
#include <sys/stat.h>

namespace host {

namespace {

class MacBundleModule : public PluginModule {
  public:
    MacBundleModule(void* library, PIEntryPointProc entry, CFBundleRef bundle)
        : mLibrary(library), mEntry(entry), mBundle(bundle) {
        mMainData.size = sizeof mMainData;
        mMainData.pluginBundle = bundle;
        mMainData.appBundle = nullptr; // this host is no bundle of its own
    }
    ~MacBundleModule() override {
        dlclose(mLibrary);
        CFRelease(mBundle);
    }
    PIEntryPointProc entryPoint() override { return mEntry; }
    void* platformData() override { return &mMainData; }
    void* symbol(const char* name) override { return dlsym(mLibrary, name); }

  private:
    void* mLibrary;
    PIEntryPointProc mEntry;
    CFBundleRef mBundle;
    PIMacMainData mMainData{};
};

CFBundleRef createBundle(const std::string& path) {
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault,
                                                           reinterpret_cast<const uint8_t*>(path.data()),
                                                           static_cast<CFIndex>(path.size()), true);
    CFBundleRef bundle = CFBundleCreate(kCFAllocatorDefault, url);
    CFRelease(url);
    return bundle;
}

std::string executablePath(CFBundleRef bundle) {
    CFURLRef url = CFBundleCopyExecutableURL(bundle);
    char path[4096] = {0};
    bool ok = CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<uint8_t*>(path), sizeof path);
    CFRelease(url);
    return ok ? std::string(path) : std::string();
}

} // namespace

std::unique_ptr<PluginModule> PluginModule::open(const std::string& path, std::string& error) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = formatted(translated("no plug-in bundle at {1}"), {path});
        return nullptr;
    }
    CFBundleRef bundle = createBundle(path);
    std::string executable = bundle == nullptr ? std::string() : executablePath(bundle);
    void* library =
        executable.empty() ? nullptr : dlopen(executable.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = formatted(translated("cannot load {1}: {2}"), {executable.empty() ? path : executable,
                                                               reason ? reason : translated("no module")});
        if (bundle != nullptr)
            CFRelease(bundle);
        return nullptr;
    }
    auto entry = reinterpret_cast<PIEntryPointProc>(dlsym(library, KALVET_MAC_ENTRY_NAME));
    if (entry == nullptr) {
        error = formatted(translated("{1} has no entry point {2}"), {executable, KALVET_MAC_ENTRY_NAME});
        dlclose(library);
        CFRelease(bundle);
        return nullptr;
    }
    return std::make_unique<MacBundleModule>(library, entry, bundle);
}

} // namespace host
