// Core Foundation stand-in: run loops and run-loop timers, over GNUstep's NSRunLoop and NSTimer. A
// CFRunLoopRef is the thread's NSRunLoop, a CFRunLoopTimerRef an NSTimer (toll-free bridged, as on
// macOS), a CFRunLoopMode the NSString of the mode. CFAbsoluteTimeGetCurrent, which Apple declares in
// CFDate.h, is here because timers are its only user.
#pragma once

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFString.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct __CFRunLoop* CFRunLoopRef;
typedef struct __CFRunLoopTimer* CFRunLoopTimerRef;
typedef CFStringRef CFRunLoopMode;

// The mode NSDefaultRunLoopMode.
extern const CFRunLoopMode kCFRunLoopDefaultMode;

typedef enum {
    kCFRunLoopRunFinished = 1,
    kCFRunLoopRunStopped = 2,
    kCFRunLoopRunTimedOut = 3,
    kCFRunLoopRunHandledSource = 4,
} CFRunLoopRunResult;

typedef void (*CFRunLoopTimerCallBack)(CFRunLoopTimerRef timer, void* info);

typedef struct {
    CFIndex version;
    void* info;
    const void* (*retain)(const void* info);
    void (*release)(const void* info);
    CFStringRef (*copyDescription)(const void* info);
} CFRunLoopTimerContext;

// Seconds since 1 January 2001 00:00 GMT.
CFAbsoluteTime CFAbsoluteTimeGetCurrent(void);

// The calling thread's run loop (not retained for the caller).
CFRunLoopRef CFRunLoopGetCurrent(void);

// Runs the current thread's run loop in `mode` for up to `seconds`: timers that are due fire. With 0
// seconds it makes one pass without waiting. Timers do not count as handled sources, as on macOS, so
// `returnAfterSourceHandled` changes nothing here. kCFRunLoopRunFinished when the mode has no timers or
// sources, else kCFRunLoopRunTimedOut.
// Stand-in only: a C++ exception that leaves a timer's callout does not unwind through GNUstep's run
// loop; the run loop finishes its pass and the first such exception is raised again from here.
CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds,
                                      Boolean returnAfterSourceHandled);

// A timer that calls `callout` at `fireDate` and then every `interval` seconds, or once when `interval`
// is 0 or less. The context is copied; its `retain` is applied to `info` now and its `release` once the
// timer is invalidated, which a one-shot timer is when it has fired. `flags` and `order` are ignored.
// Null for a null callout. The caller owns the timer; a run loop it is added to keeps it until it is
// invalidated.
CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef allocator, CFAbsoluteTime fireDate,
                                       CFTimeInterval interval, CFOptionFlags flags, CFIndex order,
                                       CFRunLoopTimerCallBack callout, CFRunLoopTimerContext* context);
void CFRunLoopAddTimer(CFRunLoopRef runLoop, CFRunLoopTimerRef timer, CFRunLoopMode mode);
// Stops the timer for good, takes it off every run loop and lets go of its info.
void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer);
Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer);

#ifdef __cplusplus
}
#endif
