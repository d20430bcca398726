/*
 * Runs the one host the plug-in talks to. Every plug-in callback goes through guard(), which
 * records any exception instead of letting it out and turns the run loop once after the outermost
 * callback. The host serves function tables only at versions the settings offer. It owns the
 * windows, documents, reference-counted pages, menus, tool buttons and memory blocks it hands out,
 * and answers pop-ups from a script of chosen entries. gCurrentHost ties the constructor, the
 * destructor and Host::current() together.
 */
#include "Host.h"
#include "HostPlatform.h"
#include "EventScope.h"
#include "PageViews.h"
#include "Translation.h"

#include <algorithm>
#include <cstdlib>

namespace host {

namespace {
// Set by the constructor and cleared by the destructor; Host::current() raises while it is null.
Host* gCurrentHost = nullptr;
}

// The major and minor parts joined with a dot, for the messages tableFor() writes.
std::string versionText(ASVersion version) {
    return std::to_string(ASVersionMajor(version)) + "." + std::to_string(ASVersionMinor(version));
}

// Refuses a second host before registering this one, so the first one's registration survives the
// throw. Each configured menu is named and titled alike and has no owner.
Host::Host(HostSettings settings) : mSettings(std::move(settings)) {
    if (gCurrentHost != nullptr)
        throw std::logic_error("only one host may exist at a time");
    gCurrentHost = this;
    buildTables();
    for (const std::string& name : mSettings.menus)
        mMenubar.push_back(newMenu(name, name, nullptr));
    for (const std::string& name : mSettings.toolBars) {
        mToolBars.emplace_back();
        mToolBars.back().name = name;
    }
}

// Blocks the plug-in took with allocate() and never gave back are freed here.
Host::~Host() {
    for (void* block : mBlocks)
        std::free(block);
    gCurrentHost = nullptr;
}

Host& Host::current() {
    if (gCurrentHost == nullptr)
        throw HostException(HostError::general, "no host is running");
    return *gCurrentHost;
}

// True only when `call` returned normally. A HostException is kept with its code, anything else
// with its message, all under `callback`'s name. The EventScope ends before the depth drops, so
// the event's autorelease pool is gone before the run loop turns.
bool Host::guard(const char* callback, const std::function<void()>& call) {
    bool completed = false;
    ++mCallbackDepth;
    {
        EventScope event;
        try {
            call();
            completed = true;
        } catch (const HostException& error) {
            mCaught.push_back(CaughtException{callback, error.what(), error.code()});
        } catch (const std::exception& error) {
            mCaught.push_back(CaughtException{callback, error.what()});
        } catch (...) {
            mCaught.push_back(CaughtException{callback, "unknown exception"});
        }
    }
    --mCallbackDepth;
    // A callback made from inside another belongs to that one's event; the run loop turns after the
    // outermost, once the event is over.
    if (mCallbackDepth == 0)
        pumpEvents();
    return completed;
}

// The depth is raised while the loop turns, so a callback the loop delivers does not pump again
// from inside guard(). Whatever the loop raises is recorded under "run loop".
void Host::pumpEvents() {
    ++mCallbackDepth;
    try {
        runEventLoopOnce();
    } catch (const std::exception& error) {
        mCaught.push_back(CaughtException{"run loop", error.what()});
    } catch (...) {
        mCaught.push_back(CaughtException{"run loop", "unknown exception"});
    }
    --mCallbackDepth;
}

// A table is served only when it is both built and offered in the settings, at a version no lower
// than `leastVersion`. For example, a table offered at 1.5 to a plug-in that needs 2.0 gives null
// and sets mSetupFailure. On success the import is recorded, and the table's first entry is
// returned.
HFTEntry* Host::tableFor(const char* name, ASVersion leastVersion) {
    auto table = mTables.find(name);
    auto offered = mSettings.tableVersions.find(name);
    if (table == mTables.end() || offered == mSettings.tableVersions.end()) {
        mSetupFailure = formatted(translated("table \"{1}\" is not offered; the plug-in needs version {2}"),
                                  {name, versionText(leastVersion)});
        return nullptr;
    }
    if (offered->second < leastVersion) {
        mSetupFailure = formatted(
            translated("table \"{1}\" is offered at version {2}; the plug-in needs version {3} or later"),
            {name, versionText(offered->second), versionText(leastVersion)});
        return nullptr;
    }
    mImported.emplace_back(name, leastVersion);
    return table->second.data();
}

// The host takes the backend over. The new window and its view page both point at the document.
HostWindow* Host::openDocument(std::unique_ptr<DocumentBackend> backend, const std::string& path) {
    mDocuments.push_back(std::make_unique<HostDocument>());
    HostDocument* document = mDocuments.back().get();
    document->backend = std::move(backend);
    document->path = path;
    HostWindow* window = openEmptyWindow();
    window->document = document;
    window->pageView.viewPage.document = document;
    return window;
}

// Each new window starts from the configured view state and becomes the active one.
HostWindow* Host::openEmptyWindow() {
    mWindows.push_back(std::make_unique<HostWindow>());
    HostWindow* window = mWindows.back().get();
    window->pageView.window = window;
    window->pageView.state = mSettings.viewState;
    mActiveWindow = window;
    return window;
}

// Erasing the unique_ptrs destroys the window and its document. The window last in the list, the
// most recently opened one left, becomes active.
void Host::closeWindow(HostWindow* window) {
    HostDocument* document = window->document;
    auto isWindow = [window](const std::unique_ptr<HostWindow>& w) { return w.get() == window; };
    mWindows.erase(std::remove_if(mWindows.begin(), mWindows.end(), isWindow), mWindows.end());
    if (document != nullptr) {
        auto isDocument = [document](const std::unique_ptr<HostDocument>& d) { return d.get() == document; };
        mDocuments.erase(std::remove_if(mDocuments.begin(), mDocuments.end(), isDocument), mDocuments.end());
    }
    mActiveWindow = mWindows.empty() ? nullptr : mWindows.back().get();
}

bool Host::owns(const HostWindow* window) const {
    return std::any_of(mWindows.begin(), mWindows.end(),
                       [window](const std::unique_ptr<HostWindow>& w) { return w.get() == window; });
}

bool Host::owns(const HostDocument* document) const {
    return std::any_of(mDocuments.begin(), mDocuments.end(),
                       [document](const std::unique_ptr<HostDocument>& d) { return d.get() == document; });
}

// onAcquire sees the index and page count before loadPage() can raise, so it is told of failed
// acquisitions too. Repeated acquisitions of one index share a single HostPage and only raise its
// count.
HostPage* Host::acquirePage(HostDocument* document, int index) {
    document->lastAcquiredPage = index;
    if (document->onAcquire)
        document->onAcquire(index, document->backend->pageCount());
    // The backend raises for a page out of range or one it cannot read; nothing is counted then.
    document->backend->loadPage(index);
    std::unique_ptr<HostPage>& page = document->pages[index];
    if (!page) {
        page = std::make_unique<HostPage>();
        page->document = document;
        page->index = index;
    }
    ++page->references;
    ++document->counts.acquired;
    return page.get();
}

// The counts change only after the backend lets the page go. When the last reference ends the page
// is destroyed, and `page` must not be used again.
void Host::releasePage(HostPage* page) {
    HostDocument* document = page->document;
    // A store that cannot let the page go raises; the page then stays acquired.
    document->backend->releasePage(page->index);
    ++document->counts.released;
    if (--page->references == 0)
        document->pages.erase(page->index); // destroys the page
}

// A window's view page belongs to the host although it is never in the document's page map.
bool Host::owns(const HostPage* page) const {
    if (page == nullptr || !owns(page->document))
        return false;
    for (const std::unique_ptr<HostWindow>& window : mWindows)
        if (&window->pageView.viewPage == page)
            return true;
    auto found = page->document->pages.find(page->index);
    return found != page->document->pages.end() && found->second.get() == page;
}

void Host::drawWindow(HostWindow* window) {
    drawPageView(*this, window->pageView);
}

// Returns how many windows were drawn.
int Host::repaintInvalidated() {
    int drawn = 0;
    // By index: a did-draw procedure could open or close a window.
    for (size_t i = 0; i < mWindows.size(); ++i) {
        HostWindow* window = mWindows[i].get();
        if (window->pageView.needsRepaint) {
            drawWindow(window);
            ++drawn;
        }
    }
    return drawn;
}

HostMenu* Host::menuByName(const std::string& name) {
    for (HostMenu* menu : mMenubar)
        if (menu->name == name)
            return menu;
    return nullptr;
}

HostMenu* Host::newMenu(const std::string& title, const std::string& name, ExtensionID owner) {
    mMenus.emplace_back();
    HostMenu* menu = &mMenus.back();
    menu->title = title;
    menu->name = name;
    menu->owner = owner;
    return menu;
}

HostMenuItem* Host::newMenuItem() {
    mMenuItems.emplace_back();
    return &mMenuItems.back();
}

HostMenuItem* Host::findMenuItem(const std::string& name) {
    for (HostMenuItem& item : mMenuItems)
        if (item.name == name)
            return &item;
    return nullptr;
}

// titles[0] picks a menubar menu; where several share that title, the last one wins. Each further
// title picks the first matching item of the current menu, and every item but the last must have a
// submenu. For example, {"File", "Export", "PDF"} needs File's Export item to open a submenu
// holding PDF. Fewer than two titles name no item.
HostMenuItem* Host::findMenuItemByTitles(const std::vector<std::string>& titles) {
    if (titles.size() < 2)
        return nullptr;
    HostMenu* menu = nullptr;
    for (HostMenu* candidate : mMenubar)
        if (candidate->title == titles[0])
            menu = candidate;
    HostMenuItem* found = nullptr;
    for (size_t level = 1; level < titles.size() && menu != nullptr; ++level) {
        found = nullptr;
        for (HostMenuItem* item : menu->items)
            if (item->title == titles[level] && found == nullptr)
                found = item;
        if (found == nullptr)
            return nullptr;
        menu = level + 1 < titles.size() ? found->submenu : nullptr;
        if (level + 1 < titles.size() && menu == nullptr)
            return nullptr;
    }
    return found;
}

// False when the item has no procedure, is disabled, or its procedure raised.
bool Host::executeMenuItem(HostMenuItem* item) {
    if (item->execute == nullptr || !isMenuItemEnabled(item))
        return false;
    return guard(item->name.c_str(), [item] { item->execute(item->executeData); });
}

// An item with no compute procedure is enabled, and one whose procedure raises counts as disabled.
bool Host::isMenuItemEnabled(HostMenuItem* item) {
    if (item->computeEnabled == nullptr)
        return true;
    bool enabled = false;
    guard(item->name.c_str(),
          [item, &enabled] { enabled = item->computeEnabled(item->computeEnabledData) != 0; });
    return enabled;
}

// Unmarked without a procedure, or when the procedure raises.
bool Host::isMenuItemMarked(HostMenuItem* item) {
    if (item->computeMarked == nullptr)
        return false;
    bool marked = false;
    guard(item->name.c_str(),
          [item, &marked] { marked = item->computeMarked(item->computeMarkedData) != 0; });
    return marked;
}

HostToolBar* Host::toolBarByName(const std::string& name) {
    for (HostToolBar& bar : mToolBars)
        if (bar.name == name)
            return &bar;
    return nullptr;
}

HostToolButton* Host::newToolButton() {
    mToolButtons.emplace_back();
    return &mToolButtons.back();
}

// Whether a scripted answer was waiting is noted before the click, because a pop-up shown during
// the click takes it from the script.
bool Host::clickToolButton(HostToolButton* button) {
    if (button->execute == nullptr)
        return false;
    bool completed = false;
    size_t shownBefore = mPopUps.size();
    bool answered = !mPopUpScript.empty();
    runToolButtonClick(
        *this, [&] { completed = guard("tool button", [button] { button->execute(button->executeData); }); });
    // An answer belongs to its click: when no pop-up showed, it is not kept for the next one.
    if (answered && mPopUps.size() == shownBefore)
        mPopUpScript.pop_front();
    return completed;
}

HostToolButton* Host::findToolButton(const std::string& name) {
    for (HostToolBar& bar : mToolBars)
        for (HostToolButton* button : bar.buttons) {
            const char* buttonName = mAtoms.toString(button->name);
            if (buttonName != nullptr && name == buttonName)
                return button;
        }
    return nullptr;
}

// Takes the next scripted answer when there is one; otherwise `chosen` keeps PopUpShown's default.
// Every pop-up is recorded, answered or not.
int Host::popUpOnScreen(std::vector<PopUpEntryShown> entries) {
    PopUpShown shown;
    shown.entries = std::move(entries);
    if (!mPopUpScript.empty()) {
        shown.chosen = mPopUpScript.front();
        mPopUpScript.pop_front();
    }
    mPopUps.push_back(shown);
    return shown.chosen;
}

HostIcon* Host::newIcon() {
    mIcons.emplace_back();
    return &mIcons.back();
}

HostStream* Host::newStream() {
    mStreams.emplace_back();
    return &mStreams.back();
}

HostPathName* Host::newPathName(const std::string& path) {
    mPathNames.emplace_back();
    mPathNames.back().path = path;
    return &mPathNames.back();
}

HostFile* Host::newFile() {
    mFiles.emplace_back();
    return &mFiles.back();
}

// Asking malloc for one byte on a zero request gives a distinct block that can be tracked. A
// failed malloc returns null and is not tracked.
void* Host::allocate(size_t bytes) {
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block != nullptr)
        mBlocks.push_back(block);
    return block;
}

// Only blocks from allocate() are accepted, each once: a second free of the same block raises
// badParameter like a foreign pointer.
void Host::free(void* block) {
    auto found = std::find(mBlocks.begin(), mBlocks.end(), block);
    if (found == mBlocks.end())
        throw HostException(HostError::badParameter, "ASfree: not a block of ASmalloc");
    mBlocks.erase(found);
    std::free(block);
}

} // namespace host
