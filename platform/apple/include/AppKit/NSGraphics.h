// AppKit stand-in: the system beep.
#pragma once

#import <AppKit/AppKitDefines.h>

// Tells the desktop driver that the beep sounded; silent without one.
APPKIT_EXTERN void NSBeep(void);
