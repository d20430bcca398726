// The desktop driver the host installed, for the AppKit stand-in's alerts and beeps.
#include <AppKit/KalvetDesktop.h>

namespace KalvetDesktop {

namespace {
Driver* gDriver = nullptr;
PopUpChooser* gPopUpChooser = nullptr;
} // namespace

Driver* installDriver(Driver* driver) {
    Driver* previous = gDriver;
    gDriver = driver;
    return previous;
}

Driver* installedDriver() {
    return gDriver;
}

PopUpChooser* installPopUpChooser(PopUpChooser* chooser) {
    PopUpChooser* previous = gPopUpChooser;
    gPopUpChooser = chooser;
    return previous;
}

PopUpChooser* installedPopUpChooser() {
    return gPopUpChooser;
}

} // namespace KalvetDesktop
