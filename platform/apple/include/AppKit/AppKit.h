// Stand-in for the part of Apple's AppKit that Kalvet uses, with Apple's names and signatures, over
// GNUstep Foundation. Nothing is drawn: alerts, beeps and the current event go through the desktop
// driver that the test host installs (KalvetDesktop.h, the stand-in's own hook).
#pragma once

#import <Foundation/Foundation.h>

#import <AppKit/AppKitDefines.h>
#import <AppKit/NSGraphics.h>
#import <AppKit/NSImageRep.h>
#import <AppKit/NSImage.h>
#import <AppKit/NSEvent.h>
#import <AppKit/NSView.h>
#import <AppKit/NSWindow.h>
#import <AppKit/NSMenu.h>
#import <AppKit/NSButton.h>
#import <AppKit/NSApplication.h>
#import <AppKit/NSAlert.h>
