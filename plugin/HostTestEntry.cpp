// Two functions the test build of the plug-in exports while the plug-in has no menus yet: the crop
// command, which the real host reaches only through the menu items, and the language code chosen at
// start-up, which shows only through the string tables. The shipped plug-in does not carry this file.
#include "crop/Crop.h"
#include "plugin/PluginGlobals.h"
#include "sdk/HostCalls.h"

#if defined(_WIN32)
#define KALVET_HOST_TEST_ENTRY extern "C" __declspec(dllexport)
#else
#define KALVET_HOST_TEST_ENTRY extern "C" __attribute__((visibility("default")))
#endif

KALVET_HOST_TEST_ENTRY void kalvetCropCommand(ASInt32 kind) { cropActiveDocument(kind); }

KALVET_HOST_TEST_ENTRY ASInt16 kalvetLanguage(void) { return gLanguage; }

// Calls a host operation that raises, from a frame that holds an object with a destructor. The host
// exception must unwind through this frame, running the destructor, to the host's callback boundary.
KALVET_HOST_TEST_ENTRY void kalvetUnwindProbe(int* destroyed) {
    struct MarkOnUnwind {
        int* flag;
        ~MarkOnUnwind() { *flag = 1; }
    } mark{destroyed};
    PDDocGetNumPages(nullptr); // no document: the host raises
}
