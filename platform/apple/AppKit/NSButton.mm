// Buttons of the AppKit stand-in: title, tag and key equivalent.
#import <AppKit/NSButton.h>

@implementation NSButton
- (void)dealloc {
    [mTitle release];
    [mKeyEquivalent release];
    [super dealloc];
}
- (NSString*)title {
    return mTitle != nil ? mTitle : @"";
}
- (void)setTitle:(NSString*)title {
    NSString* copy = [title copy];
    [mTitle release];
    mTitle = copy;
}
- (NSString*)keyEquivalent {
    return mKeyEquivalent != nil ? mKeyEquivalent : @"";
}
- (void)setKeyEquivalent:(NSString*)keyEquivalent {
    NSString* copy = [keyEquivalent copy];
    [mKeyEquivalent release];
    mKeyEquivalent = copy;
}
- (NSInteger)tag {
    return mTag;
}
- (void)setTag:(NSInteger)tag {
    mTag = tag;
}
@end
