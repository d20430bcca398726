// Two functions exported for the test host while the plug-in has no menus yet: the crop command, which
// the real host reaches only through the menu items, and the language code chosen at start-up, which
// shows only through the string tables.
#include "crop/Crop.h"
#include "plugin/PluginGlobals.h"

#define KALVET_HOST_TEST_ENTRY extern "C" __attribute__((visibility("default")))

KALVET_HOST_TEST_ENTRY void kalvetCropCommand(ASInt32 kind) {
    cropActiveDocument(kind);
}

KALVET_HOST_TEST_ENTRY ASInt16 kalvetLanguage(void) {
    return gLanguage;
}
