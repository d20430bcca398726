/*
 * Reads and flips the overlay setting "ShowTrimBox" under "General" in gPrefs; a flip also has the
 * active document's view redrawn.
 */
#include "display/Overlay.h"

#include "acro/AcroHelpers.h"
#include "sdk/HostCalls.h"
#include "settings/CMySettings.h"

namespace {
constexpr char kGeneralSection[] = "General";
constexpr char kShowTrimBoxKey[] = "ShowTrimBox";
} // namespace

bool getShowTrimBox() {
    return gPrefs.getBool(kGeneralSection, kShowTrimBoxKey, false);
}

void toggleShowTrimBox() {
    gPrefs.toggleBool(kGeneralSection, kShowTrimBoxKey, 1);
    // Redrawing after the flip makes the overlay match the new setting at once.
    redrawDoc();
}

void redrawDoc() {
    AVDoc activeDoc = AVAppGetActiveDoc();
    if (activeDoc == nullptr)
        return;
    redrawPageView(AVDocGetPageView(activeDoc));
}
