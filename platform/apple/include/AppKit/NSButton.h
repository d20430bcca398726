// AppKit stand-in: a button is its title, tag and key equivalent; nothing is drawn.
#pragma once

#import <Foundation/Foundation.h>

@interface NSButton : NSObject {
    NSString* mTitle;
    NSString* mKeyEquivalent;
    NSInteger mTag;
}
- (NSString*)title;
- (void)setTitle:(NSString*)title;
// "\r" for Return, "\033" for Escape, "" for none.
- (NSString*)keyEquivalent;
- (void)setKeyEquivalent:(NSString*)keyEquivalent;
- (NSInteger)tag;
- (void)setTag:(NSInteger)tag;
@end
