// Windows of the AppKit stand-in: a title and nothing drawn.
#import <AppKit/NSWindow.h>

@implementation NSWindow
- (void)dealloc {
    [mTitle release];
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
@end
