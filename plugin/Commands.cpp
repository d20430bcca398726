#include "plugin/Commands.h"

#include "crop/Crop.h"
#include "display/TrimBoxOverlay.h"
#include "foundation/PluginGlobals.h"
#include "ui/MsgBox.h"

#include <stdint.h>

namespace {

// The year of the About box's copyright line.
constexpr int kCopyrightYear = 2019;

void showAbout() {
    setMsg2("copyright", kCopyrightYear);
    msgBox("about", kProductName, kProductVersion);
}

} // namespace

// The list is in the order of the command numbers, so a number indexes it.
const char* getCmdStr(ASInt32 command) {
    if (command < 0 || command >= kKalvetCommandCount)
        return "";
    return kKalvetCommands[command].titleKey;
}

// The crop takes the command number as its box kind: the two must stay the same numbers.
static_assert(static_cast<int>(kCropToTrimBoxCommand) == static_cast<int>(kCropToTrimBox) &&
                  static_cast<int>(kCropToBleedBoxCommand) == static_cast<int>(kCropToBleedBox),
              "the crop commands' numbers are the crop's box kinds");

void doKalvet(ASInt32 command) {
    switch (command) {
    case kAboutCommand:
        showAbout();
        break;
    case kCropToTrimBoxCommand:
    case kCropToBleedBoxCommand:
        cropActiveDocument(command);
        break;
    case kShowTrimBoxCommand:
        toggleShowTrimBox();
        break;
    default:
        break;
    }
}

void ACCB1 doKalvetProc(void* clientData) {
    doKalvet(static_cast<ASInt32>(reinterpret_cast<intptr_t>(clientData)));
}
