// The Core Foundation stand-in's run-loop timers, through the C interface only.
#include <CoreFoundation/CoreFoundation.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// What the context callbacks and the callout of one timer saw.
struct TimerLog {
    // Each count is how often the timer called the context's retain or release with this log as
    // its info.
    int retains = 0;
    int releases = 0;
    std::vector<CFRunLoopTimerRef> fired; // the timer each callout was given
};

// Returns `info` unchanged, because the timer keeps whatever the retain callback returns as its
// info.
const void* retainLog(const void* info) {
    ++static_cast<TimerLog*>(const_cast<void*>(info))->retains;
    return info;
}

void releaseLog(const void* info) {
    ++static_cast<TimerLog*>(const_cast<void*>(info))->releases;
}

void logFire(CFRunLoopTimerRef timer, void* info) {
    static_cast<TimerLog*>(info)->fired.push_back(timer);
}

void raiseFromCallout(CFRunLoopTimerRef, void*) {
    throw std::runtime_error("from a callout");
}

// `fromNow` is in seconds. An interval of 0 makes a one-shot timer, and the timer retains the log
// once through `retainLog`.
CFRunLoopTimerRef makeTimer(TimerLog& log, double fromNow, CFRunLoopTimerCallBack callout = &logFire) {
    // The fields are, in order: version, info, retain, release and copy-description.
    CFRunLoopTimerContext context = {0, &log, &retainLog, &releaseLog, nullptr};
    return CFRunLoopTimerCreate(kCFAllocatorDefault, CFAbsoluteTimeGetCurrent() + fromNow, 0, 0, 0, callout,
                                &context);
}

TEST(CFRunLoopTimer, OneShotFiresOnceOnTheNextPassThenLetsGoOfItsInfo) {
    TimerLog log;
    CFRunLoopTimerRef timer = makeTimer(log, 0);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(log.retains, 1);
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopDefaultMode);
    EXPECT_TRUE(log.fired.empty());

    // A 0-second run with returnAfterSourceHandled set makes one pass. It still reports a timeout
    // after the timer fires, because a timer is not a source.
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true), kCFRunLoopRunTimedOut);
    ASSERT_EQ(log.fired.size(), 1u);
    EXPECT_EQ(log.fired[0], timer);
    EXPECT_FALSE(CFRunLoopTimerIsValid(timer));

    // Fired, the one-shot timer is invalid and has let go of its info, though its creator still holds it.
    EXPECT_EQ(log.releases, 1);

    // A second pass shows that the fired timer is not called again.
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
    EXPECT_EQ(log.fired.size(), 1u);
    CFRelease(timer);
    // The creator's final release does not call `releaseLog` again, because the info was already
    // let go when the timer fired.
    EXPECT_EQ(log.releases, 1);
}

TEST(CFRunLoopTimer, TimerNotYetDueStaysUntilInvalidated) {
    TimerLog log;
    CFRunLoopTimerRef timer = makeTimer(log, 3600);
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopDefaultMode);
    CFRelease(timer); // the run loop keeps it

    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
    EXPECT_TRUE(log.fired.empty());
    EXPECT_TRUE(CFRunLoopTimerIsValid(timer));
    EXPECT_EQ(log.releases, 0);

    // The info's release count is checked after the following pass.
    CFRunLoopTimerInvalidate(timer);
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
    EXPECT_TRUE(log.fired.empty());
    EXPECT_EQ(log.releases, 1);
}

TEST(CFRunLoopTimer, TimerInAnotherModeDoesNotFireInTheDefaultMode) {
    TimerLog log;
    CFRunLoopTimerRef timer = makeTimer(log, 0);
    // A mode of the test's own name: the timer is due but belongs only to that mode.
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, CFSTR("KalvetTestMode"));
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
    EXPECT_TRUE(log.fired.empty());
    CFRunLoopRunInMode(CFSTR("KalvetTestMode"), 0, true);
    EXPECT_EQ(log.fired.size(), 1u);
    CFRelease(timer);
}

TEST(CFRunLoopTimer, ExceptionFromACalloutIsRaisedAfterThePass) {
    TimerLog failing, other;
    CFRunLoopTimerRef raising = makeTimer(failing, 0, &raiseFromCallout);
    CFRunLoopTimerRef logging = makeTimer(other, 0);
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), raising, kCFRunLoopDefaultMode);
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), logging, kCFRunLoopDefaultMode);
    CFRelease(raising);
    CFRelease(logging);

    // The exception comes out of the run call only after the other due timer has fired, and the
    // raising one-shot timer has still released its info.
    EXPECT_THROW(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true), std::runtime_error);
    EXPECT_EQ(other.fired.size(), 1u);
    EXPECT_EQ(failing.releases, 1);
    // The next pass runs without an exception, since both one-shot timers are gone.
    EXPECT_NO_THROW(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true));
}

TEST(CFRunLoopTimer, NoTimerWithoutACallout) {
    TimerLog log;
    // Without a callout, creation fails before the context's retain is ever called.
    EXPECT_EQ(makeTimer(log, 0, nullptr), nullptr);
    EXPECT_EQ(log.retains, 0);
}

} // namespace
