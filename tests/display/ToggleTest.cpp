// The "Show TrimBox" toggle, in the plug-in's code run inside the test with its tables bound to a real
// host: the setting flips and is saved at once, only the active document's view is invalidated, and
// the next repaint of any view shows the change.
#include "display/TrimBoxOverlay.h"
#include "host/memory/MemoryDocument.h"
#include "foundation/PluginGlobals.h"
#include "sdk/HostCalls.h"
#include "settings/CMySettings.h"
#include "tests/acro/HostBoundHelpers.h"
#include "tests/display/OverlaySupport.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

namespace {

// Drives toggleShowTrimBox against a host::Host with two open documents, each one page with a
// TrimBox, and watches three effects: the flag read back by getShowTrimBox, the ShowTrimBox line
// in the settings file, and each page view's invalidation count and pixels. drawVisiblePages is
// registered for the page-view-drew notification, so each repaint runs the plug-in's overlay
// drawing. showsOverlay treats any pure-red pixel on the whole surface as the overlay being shown.
// The settings file is cleared and the preferences set up before either window opens, so both
// first draw with the overlay off.
std::unique_ptr<host::MemoryDocument> pageWithTrimBox() {
    auto doc = std::make_unique<host::MemoryDocument>();
    host::MemoryDocument::put(doc->addPage(), "TrimBox", doc->newRect(36, 36, 576, 756));
    return doc;
}

bool showsOverlay(host::HostWindow* window) {
    host::ViewSurface& surface = *window->pageView.surface;
    return !kalvet_test::pixelsWhere(surface, AVDevRect{0, 0, surface.width(), surface.height()},
                                     kalvet_test::isPureRed)
                .empty();
}

bool savedAs(const char* value) {
    return kalvet_test::readSettingsFile().find(std::string("ShowTrimBox=") + value) != std::string::npos;
}

TEST(Toggle, FlipsSavesAndRedrawsOnlyTheActiveView) {
    host::Host hostApp;
    kalvet_test::bindPluginTables(hostApp);
    kalvet_test::useTestUserFolders();
    kalvet_test::writeShowTrimBox(nullptr);
    gVersMajor = 15;
    ASSERT_EQ(gPrefs.setupWithinAppSupport(), 0);
    AVAppRegisterNotification(AVPageViewDidDrawNSEL, gExtensionID, reinterpret_cast<void*>(&drawVisiblePages),
                              nullptr);

    host::HostWindow* other = hostApp.openDocument(pageWithTrimBox(), "other");
    host::HostWindow* active = hostApp.openDocument(pageWithTrimBox(), "active");
    // Opening a window invalidates it once, so the first repaint draws both windows.
    ASSERT_EQ(hostApp.repaintInvalidated(), 2);
    EXPECT_FALSE(getShowTrimBox());
    EXPECT_FALSE(showsOverlay(other) || showsOverlay(active));

    toggleShowTrimBox();
    EXPECT_TRUE(getShowTrimBox());
    EXPECT_TRUE(savedAs("1")) << kalvet_test::readSettingsFile();
    EXPECT_EQ(active->pageView.invalidations, 1);
    EXPECT_EQ(other->pageView.invalidations, 0);
    ASSERT_EQ(hostApp.repaintInvalidated(), 1);
    EXPECT_TRUE(showsOverlay(active));
    // The other view was never invalidated, so its surface keeps the frame drawn with the overlay
    // off until drawWindow repaints it.
    EXPECT_FALSE(showsOverlay(other)) << "not redrawn yet";
    hostApp.drawWindow(other);
    EXPECT_TRUE(showsOverlay(other)) << "its next repaint shows the change";

    toggleShowTrimBox();
    EXPECT_TRUE(savedAs("0"));
    // Both windows are redrawn so the active one's surface reflects the setting turned back off.
    hostApp.repaintInvalidated();
    EXPECT_FALSE(showsOverlay(active));

    hostApp.closeWindow(active);
    hostApp.closeWindow(other);
    ASSERT_EQ(hostApp.activeWindow(), nullptr);
    // With no window active, the toggle must still flip and save, and it must not raise anything
    // that the host catches.
    toggleShowTrimBox();
    EXPECT_TRUE(getShowTrimBox()) << "flipped with no document open";
    EXPECT_TRUE(savedAs("1")) << "and saved";
    EXPECT_TRUE(hostApp.caughtExceptions().empty());
}

} // namespace
