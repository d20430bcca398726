// Windows of the AppKit stand-in: a title, a content view and nothing drawn.
#import <AppKit/NSView.h>
#import <AppKit/NSWindow.h>

@interface NSView (KalvetWindow)
- (void)kv_setWindow:(NSWindow*)window;
@end

@implementation NSView
- (NSWindow*)window {
    return mWindow;
}
- (void)kv_setWindow:(NSWindow*)window {
    mWindow = window;
}
@end

@implementation NSWindow
- (id)init {
    self = [super init];
    if (self != nil) {
        mContentView = [[NSView alloc] init];
        [mContentView kv_setWindow:self];
    }
    return self;
}
- (void)dealloc {
    [mContentView kv_setWindow:nil];
    [mContentView release];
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
- (NSView*)contentView {
    return mContentView;
}
@end
