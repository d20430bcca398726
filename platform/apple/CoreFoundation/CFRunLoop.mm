// Run loops and run-loop timers of the Core Foundation stand-in: the thread's NSRunLoop of GNUstep
// Foundation, and NSTimers whose target calls the C callout.
#import <Foundation/Foundation.h>

#include <CoreFoundation/CFRunLoop.h>

#include <exception>

extern "C" const CFRunLoopMode kCFRunLoopDefaultMode = (CFRunLoopMode)NSDefaultRunLoopMode;

namespace {
// The first C++ exception that left a callout during the current CFRunLoopRunInMode, raised again once
// GNUstep's run loop has returned.
thread_local std::exception_ptr tPendingException;
} // namespace

// The target of a timer's NSTimer: calls the callout with the timer and the context's info, and applies
// the context's release to the info when the timer lets go of it, which an NSTimer does once it is
// invalidated: the moment Core Foundation releases a timer's info.
@interface KVRunLoopTimerCallout : NSObject {
    CFRunLoopTimerCallBack mCallout;
    CFRunLoopTimerContext mContext;
}
- (id)initWithCallout:(CFRunLoopTimerCallBack)callout context:(const CFRunLoopTimerContext*)context;
- (void)fire:(NSTimer*)timer;
@end

@implementation KVRunLoopTimerCallout
- (id)initWithCallout:(CFRunLoopTimerCallBack)callout context:(const CFRunLoopTimerContext*)context {
    if ((self = [super init]) != nil) {
        mCallout = callout;
        if (context != NULL)
            mContext = *context;
        if (mContext.retain != NULL && mContext.info != NULL)
            mContext.info = (void*)mContext.retain(mContext.info);
    }
    return self;
}
- (void)dealloc {
    if (mContext.release != NULL && mContext.info != NULL)
        mContext.release(mContext.info);
    [super dealloc];
}
- (void)fire:(NSTimer*)timer {
    try {
        mCallout((CFRunLoopTimerRef)timer, mContext.info);
    } catch (...) {
        if (!tPendingException)
            tPendingException = std::current_exception();
    }
}
@end

CFAbsoluteTime CFAbsoluteTimeGetCurrent(void) {
    return [NSDate timeIntervalSinceReferenceDate];
}

CFRunLoopRef CFRunLoopGetCurrent(void) {
    return (CFRunLoopRef)[NSRunLoop currentRunLoop];
}

CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds, Boolean) {
    NSRunLoop* runLoop = [NSRunLoop currentRunLoop];
    NSDate* limit = [[NSDate alloc] initWithTimeIntervalSinceNow:seconds > 0 ? seconds : 0];
    CFRunLoopRunResult result = kCFRunLoopRunTimedOut;
    do {
        // One pool per pass, as the application's run loop keeps: what a callout autoreleases goes here.
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        BOOL ran = [runLoop runMode:(NSString*)mode beforeDate:limit];
        [pool release];
        if (!ran) {
            result = kCFRunLoopRunFinished;
            break;
        }
    } while ([limit timeIntervalSinceNow] > 0);
    [limit release];
    if (tPendingException) {
        std::exception_ptr pending = tPendingException;
        tPendingException = nullptr;
        std::rethrow_exception(pending);
    }
    return result;
}

CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef, CFAbsoluteTime fireDate, CFTimeInterval interval,
                                       CFOptionFlags, CFIndex, CFRunLoopTimerCallBack callout,
                                       CFRunLoopTimerContext* context) {
    if (callout == NULL)
        return NULL;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    KVRunLoopTimerCallout* target = [[KVRunLoopTimerCallout alloc] initWithCallout:callout context:context];
    BOOL repeats = interval > 0 ? YES : NO;
    NSTimer* timer =
        [[NSTimer alloc] initWithFireDate:[NSDate dateWithTimeIntervalSinceReferenceDate:fireDate]
                                 interval:repeats ? interval : 0
                                   target:target
                                 selector:@selector(fire:)
                                 userInfo:nil
                                  repeats:repeats];
    [target release]; // the timer keeps its target
    [pool release];
    return (CFRunLoopTimerRef)timer;
}

void CFRunLoopAddTimer(CFRunLoopRef runLoop, CFRunLoopTimerRef timer, CFRunLoopMode mode) {
    if (runLoop == NULL || timer == NULL || mode == NULL)
        return;
    [(NSRunLoop*)runLoop addTimer:(NSTimer*)timer forMode:(NSString*)mode];
}

void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer) {
    if (timer != NULL)
        [(NSTimer*)timer invalidate];
}

Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer) {
    return timer != NULL && [(NSTimer*)timer isValid] ? true : false;
}
