// Opens a Windows plug-in library (Kalvet.api) with LoadLibrary, finds its one entry point PlugInMain,
// and gives it the windowsData the real host gives: the host's main window (a real, hidden window of
// this process) and the plug-in module's instance handle.
#include "../PluginModule.h"
#include "WideText.h"
#include "../Translation.h"

#include <windows.h>

namespace host {

namespace {

std::string lastErrorText() {
    DWORD code = GetLastError();
    char text[512] = {0};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                   sizeof text, nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// The host's main window: created hidden, as tests have no one to look at it.
HWND createHostMainWindow() {
    static const wchar_t kClassName[] = L"KalvetTestHostMainWindow";
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = hostWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass); // fails harmlessly when the class exists from an earlier load
    return CreateWindowExW(0, kClassName, L"Kalvet test host", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, 800, 600, nullptr, nullptr, windowClass.hInstance, nullptr);
}

class WinLibraryModule : public PluginModule {
  public:
    WinLibraryModule(HMODULE library, PIEntryPointProc entry, HWND hostWindow)
        : mLibrary(library), mEntry(entry), mHostWindow(hostWindow) {
        mWindowsData.hostMainWindow = hostWindow;
        mWindowsData.moduleInstance = library;
    }
    ~WinLibraryModule() override {
        FreeLibrary(mLibrary);
        DestroyWindow(mHostWindow);
    }
    PIEntryPointProc entryPoint() override { return mEntry; }
    void* platformData() override { return &mWindowsData; }
    void* symbol(const char* name) override {
        return reinterpret_cast<void*>(GetProcAddress(mLibrary, name));
    }

  private:
    HMODULE mLibrary;
    PIEntryPointProc mEntry;
    HWND mHostWindow;
    PIWindowsData mWindowsData{};
};

} // namespace

std::unique_ptr<PluginModule> PluginModule::open(const std::string& path, std::string& error) {
    std::wstring widePath = wideFromUtf8(path);
    DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (widePath.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = formatted(translated("no plug-in library at {1}"), {path});
        return nullptr;
    }
    HMODULE library = LoadLibraryW(widePath.c_str());
    if (library == nullptr) {
        error = formatted(translated("cannot load {1}: {2}"), {path, lastErrorText()});
        return nullptr;
    }
    auto entry = reinterpret_cast<PIEntryPointProc>(GetProcAddress(library, KALVET_WIN_ENTRY_NAME));
    if (entry == nullptr) {
        error = formatted(translated("{1} has no entry point {2}"), {path, KALVET_WIN_ENTRY_NAME});
        FreeLibrary(library);
        return nullptr;
    }
    HWND hostWindow = createHostMainWindow();
    if (hostWindow == nullptr) {
        error =
            formatted(translated("cannot create the host's main window ({1}); Windows need a display: run "
                                 "under xvfb-run"),
                      {lastErrorText()});
        FreeLibrary(library);
        return nullptr;
    }
    return std::make_unique<WinLibraryModule>(library, entry, hostWindow);
}

} // namespace host
