// The system beep of the AppKit stand-in: the desktop driver hears it.
#import <AppKit/NSGraphics.h>

#include <AppKit/KalvetDesktop.h>

void NSBeep(void) {
    if (KalvetDesktop::Driver* driver = KalvetDesktop::installedDriver())
        driver->beep();
}
