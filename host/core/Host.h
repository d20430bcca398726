// The test host: its settings, its documents and user interface, the tables it offers, and the
// boundary at which it calls into the plug-in. One Host exists at a time; the operations in its tables
// reach it through Host::current().
#pragma once

#include "../../sdk/HostTables.h"
#include "Atoms.h"
#include "HostException.h"
#include "HostModel.h"
#include "Trace.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {

// What the host is set to before the plug-in loads.
struct HostSettings {
    ASInt16 versionMajor = 15;
    ASInt16 versionMinor = 0;
    std::string language = "ENU"; // as AVAppGetLanguage reports it: three letters, or four with no NUL
    std::map<AVPrefsType, intptr_t> preferences = {{avpPageUnits, 0}};
    // Offered version of each table, by host name; a table missing here is not offered at all.
    std::map<std::string, ASVersion> tableVersions;
    // Menus on the menu bar, by name.
    std::vector<std::string> menus = {"File", "Edit", "View", "Window", "Help", "AboutExtensions"};
    std::vector<std::string> toolBars = {"File", "Editing", "Navigation"};
    // Whether a page view lends its platform drawing surface (CGContext or machine port) while it is
    // drawn. A host that lends none answers the request with null.
    bool lendsDrawingSurface = true;
    // Whether drawing a page view ends with the did-draw notification; off only to measure a draw alone.
    bool sendsDidDraw = true;
    // The state every new document window's page view starts with.
    ViewState viewState;
};

// The tables this host offers and their default versions.
HostSettings defaultHostSettings();

// A table version as people write it: "6.0".
std::string versionText(ASVersion version);

// A pop-up menu as the person saw it, and what they did with it.
struct PopUpEntryShown {
    std::string title; // UTF-8
    bool checked = false;
};
struct PopUpShown {
    std::vector<PopUpEntryShown> entries;
    int chosen = -1; // index of the entry picked; -1 closed without a choice
};

// An exception the host caught at a callback boundary.
struct CaughtException {
    std::string callback;
    std::string message;
    // The host error it carried; general for any other exception.
    HostError code = HostError::general;
};

enum class PluginState { notLoaded, setUp, initialised, unloaded };

class Host {
  public:
    explicit Host(HostSettings settings = defaultHostSettings());
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host whose tables are being served. Raises when there is none.
    static Host& current();

    HostSettings& settings() { return mSettings; }
    Atoms& atoms() { return mAtoms; }
    Trace& trace() { return mTrace; }

    // --- the plug-in boundary ---
    // Runs `call` as a callback into the plug-in. A host exception (or any other) raised inside is caught
    // here, recorded, and reported as false; the host carries on.
    bool guard(const char* callback, const std::function<void()>& call);
    const std::vector<CaughtException>& caughtExceptions() const { return mCaught; }
    // Lets go of the exceptions recorded so far, for a caller that runs one host for many documents
    // and has read them.
    void forgetCaughtExceptions() { mCaught.clear(); }
    // Gives the run loop one turn without waiting, as the real host's event loop does between events, so
    // timers that are due fire. guard does it after each outermost callback; tests may call it as well.
    // An exception from a timer's procedure is caught and recorded under the callback "run loop".
    void pumpEvents();
    // Names of the life-cycle steps reached, in order ("entry", "setup", "PluginExportHFTs", ...).
    const std::vector<std::string>& lifecycle() const { return mLifecycle; }
    void recordLifecycle(const std::string& step) { mLifecycle.push_back(step); }
    PluginState pluginState() const { return mPluginState; }
    void setPluginState(PluginState state) { mPluginState = state; }
    HostExtension& extension() { return mExtension; }
    // Why the last set-up failed, for example which table was refused.
    const std::string& setupFailure() const { return mSetupFailure; }
    void setSetupFailure(const std::string& why) { mSetupFailure = why; }

    // --- tables ---
    // The table `name` if the host offers it at `leastVersion` or later; null otherwise (and the refusal
    // is recorded as the set-up failure).
    HFTEntry* tableFor(const char* name, ASVersion leastVersion);
    // Names of the tables handed out, with the version asked for, in order.
    const std::vector<std::pair<std::string, ASVersion>>& importedTables() const { return mImported; }

    // --- documents ---
    // Opens a document in a new window, which becomes the active one.
    HostWindow* openDocument(std::unique_ptr<DocumentBackend> backend, const std::string& path);
    // A window that holds no document.
    HostWindow* openEmptyWindow();
    void closeWindow(HostWindow* window);
    HostWindow* activeWindow() const { return mActiveWindow; }
    void setActiveWindow(HostWindow* window) { mActiveWindow = window; }
    bool owns(const HostWindow* window) const;
    bool owns(const HostDocument* document) const;
    HostPage* acquirePage(HostDocument* document, int index);
    void releasePage(HostPage* page);
    bool owns(const HostPage* page) const;
    // Draws the window's page view now (PageViews.h), whether or not it was invalidated.
    void drawWindow(HostWindow* window);
    // Draws every window whose view was invalidated since it was last drawn, as the host's event loop
    // does between events. Returns how many were drawn.
    int repaintInvalidated();
    const std::vector<std::unique_ptr<HostWindow>>& windows() const { return mWindows; }

    // --- menus, tool bars, notifications ---
    HostMenu* menuByName(const std::string& name);
    HostMenu* newMenu(const std::string& title, const std::string& name, ExtensionID owner);
    HostMenuItem* newMenuItem();
    HostMenuItem* findMenuItem(const std::string& name);
    // The item reached through the menu bar by its titles, such as {"Edit", "Kalvet", "Crop to TrimBox"}
    // (the menu's title first, then the title of each item down the submenus), or null.
    HostMenuItem* findMenuItemByTitles(const std::vector<std::string>& titles);
    const std::vector<HostMenu*>& menubar() const { return mMenubar; }
    // Runs an item as a person choosing it would: its execute procedure, at the callback boundary.
    bool executeMenuItem(HostMenuItem* item);
    bool isMenuItemEnabled(HostMenuItem* item);
    bool isMenuItemMarked(HostMenuItem* item);
    HostToolBar* toolBarByName(const std::string& name);
    HostToolButton* newToolButton();
    // Clicks `button` as a person would: with the host's window active, its execute procedure runs at
    // the callback boundary; a pop-up menu it shows is answered from the pop-up script. False when the
    // button has no procedure or the procedure raised.
    bool clickToolButton(HostToolButton* button);
    // The tool button named `name` on any tool bar, or null.
    HostToolButton* findToolButton(const std::string& name);
    // The answer to the next pop-up menu: the index of the entry to pick, or -1 to close it without a
    // choice. Pop-ups past the end of the script are closed without a choice.
    void answerNextPopUp(int entry) { mPopUpScript.push_back(entry); }
    const std::vector<PopUpShown>& popUpsShown() const { return mPopUps; }
    // Called by the platform's pop-up driver when a pop-up menu is on screen: records it and returns the
    // entry to pick (-1: none).
    int popUpOnScreen(std::vector<PopUpEntryShown> entries);
    std::vector<AVTool>& registeredTools() { return mTools; }

    // --- icons, streams, files, memory ---
    HostIcon* newIcon();
    HostStream* newStream();
    HostPathName* newPathName(const std::string& path);
    HostFile* newFile();
    // Memory blocks from ASmalloc that are not freed yet; the host frees them when it ends.
    void* allocate(size_t bytes);
    void free(void* block);
    std::vector<HostNotification>& notifications() { return mNotifications; }
    long callbacksCreated() const { return mCallbacksCreated; }
    void countCallbackCreated() { ++mCallbacksCreated; }

  private:
    void buildTables();

    HostSettings mSettings;
    Atoms mAtoms;
    Trace mTrace;
    std::vector<CaughtException> mCaught;
    int mCallbackDepth = 0; // callbacks and run-loop turns in progress, one inside another
    std::vector<std::string> mLifecycle;
    PluginState mPluginState = PluginState::notLoaded;
    HostExtension mExtension;
    std::string mSetupFailure;

    std::map<std::string, std::vector<HFTEntry>> mTables;
    std::vector<std::pair<std::string, ASVersion>> mImported;

    std::vector<std::unique_ptr<HostDocument>> mDocuments;
    std::vector<std::unique_ptr<HostWindow>> mWindows;
    HostWindow* mActiveWindow = nullptr;

    std::deque<HostMenu> mMenus;
    std::deque<HostMenuItem> mMenuItems;
    std::vector<HostMenu*> mMenubar;
    std::deque<HostToolBar> mToolBars;
    std::deque<HostToolButton> mToolButtons;
    std::vector<HostNotification> mNotifications;
    long mCallbacksCreated = 0;
    std::deque<int> mPopUpScript;
    std::vector<PopUpShown> mPopUps;
    std::vector<AVTool> mTools;
    std::deque<HostIcon> mIcons;
    std::deque<HostStream> mStreams;
    std::deque<HostPathName> mPathNames;
    std::deque<HostFile> mFiles;
    std::vector<void*> mBlocks;
};

// Formats a trace detail only when the trace is on, so a switched-off trace costs nothing.
template <class MakeDetail> void traceCall(const char* operation, MakeDetail makeDetail) {
    Trace& trace = Host::current().trace();
    if (trace.enabled())
        trace.add(operation, makeDetail());
}
inline void traceCall(const char* operation) {
    Host::current().trace().add(operation);
}

} // namespace host
