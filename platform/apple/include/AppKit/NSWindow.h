// AppKit stand-in: a window is its title and its content view; nothing is drawn.
#pragma once

#import <Foundation/Foundation.h>

@class NSView;

@interface NSWindow : NSObject {
    NSString* mTitle;
    NSView* mContentView;
}
- (NSString*)title; // "" until set
- (void)setTitle:(NSString*)title;
// The window's content view, made with the window.
- (NSView*)contentView;
@end
