// runTimerProc: the procedure runs once, from the run loop that the test host turns after the callback
// that scheduled it, and the record that carried it is freed in every case.
#include "AllocationLog.h"

#include "host/core/Host.h"
#include "ui/mac/PlatformUI.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What a scheduled procedure saw: one entry per call, the data pointer it was given.
struct Calls {
    std::vector<void*> data;
};

void recordCall(void* data) {
    static_cast<Calls*>(data)->data.push_back(data);
}

void raiseHostError(void*) {
    throw std::runtime_error("raised by a timer procedure");
}

TEST(RunTimerProc, CallsOnceAfterTheSchedulingCallbackHasReturnedToTheRunLoop) {
    host::Host hostApp;
    Calls calls;
    size_t callsBeforeReturn = 99;
    size_t callsAfterInnerCallback = 99;
    bool completed = hostApp.guard("schedule", [&] {
        runTimerProc(&recordCall, 0.0, &calls);
        callsBeforeReturn = calls.data.size();
        // A callback the host makes from inside this one is part of the same event: no turn of the loop.
        hostApp.guard("inner", [] {});
        callsAfterInnerCallback = calls.data.size();
    });

    ASSERT_TRUE(completed);
    EXPECT_EQ(callsBeforeReturn, 0u);
    EXPECT_EQ(callsAfterInnerCallback, 0u);
    ASSERT_EQ(calls.data.size(), 1u);
    EXPECT_EQ(calls.data[0], &calls);

    hostApp.pumpEvents();
    hostApp.guard("later", [] {});
    EXPECT_EQ(calls.data.size(), 1u);
    EXPECT_TRUE(hostApp.caughtExceptions().empty());
}

struct RecordCase {
    std::string name;
    TimerProc procedure;
    size_t calls;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class RunTimerProcRecord : public ::testing::TestWithParam<RecordCase> {};

// The record is the one block the scheduling takes from myalloc; it must be back once the timer fired,
// whether the procedure is null (and so never called) or not.
TEST_P(RunTimerProcRecord, IsFreedWhenTheTimerFires) {
    const RecordCase& c = GetParam();
    host::Host hostApp;
    Calls calls;
    AllocationLog log;
    std::map<void*, size_t> whileScheduled;
    hostApp.guard("schedule", [&] {
        runTimerProc(c.procedure, 0.0, &calls);
        whileScheduled = log.outstanding();
    });

    EXPECT_EQ(whileScheduled.size(), 1u);
    EXPECT_TRUE(log.outstanding().empty());
    EXPECT_EQ(calls.data.size(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Procedures, RunTimerProcRecord,
                         ::testing::Values(RecordCase{"Procedure", &recordCall, 1},
                                           RecordCase{"NullProcedure", nullptr, 0}),
                         [](const ::testing::TestParamInfo<RecordCase>& test) { return test.param.name; });

// A host exception that leaves a timer's procedure ends there, as it would end a callback: the host
// records it, the record is freed, and the run loop goes on serving the other timers.
TEST(RunTimerProc, ExceptionFromTheProcedureIsCaughtByTheHostAndTheRunLoopGoesOn) {
    host::Host hostApp;
    Calls calls;
    AllocationLog log;
    hostApp.guard("schedule", [&] {
        runTimerProc(&raiseHostError, 0.0, nullptr);
        runTimerProc(&recordCall, 0.0, &calls);
    });

    ASSERT_EQ(hostApp.caughtExceptions().size(), 1u);
    EXPECT_EQ(hostApp.caughtExceptions()[0].callback, "run loop");
    EXPECT_EQ(hostApp.caughtExceptions()[0].message, "raised by a timer procedure");
    EXPECT_EQ(calls.data.size(), 1u);
    EXPECT_TRUE(log.outstanding().empty());

    hostApp.guard("schedule again", [&] { runTimerProc(&recordCall, 0.0, &calls); });
    EXPECT_EQ(calls.data.size(), 2u);
    EXPECT_EQ(hostApp.caughtExceptions().size(), 1u);
}

} // namespace
