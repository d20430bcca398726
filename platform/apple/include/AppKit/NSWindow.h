// AppKit stand-in: a window is only its title; nothing is drawn.
#pragma once

#import <Foundation/Foundation.h>

@interface NSWindow : NSObject {
    NSString* mTitle;
}
- (NSString*)title; // "" until set
- (void)setTitle:(NSString*)title;
@end
