// A host exception raised by a host operation unwinds through the plug-in's frames, running their
// destructors, and is caught by the host at the boundary of the callback it made.
#include "tests/support/LoadedKalvet.h"

#include <gtest/gtest.h>

TEST(HostException, UnwindsThroughThePluginToTheHostsBoundary) {
    kalvet_test::LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    auto probe = reinterpret_cast<void (*)(int*)>(kalvet.loader.symbol("kalvetUnwindProbe"));
    ASSERT_NE(probe, nullptr);

    int destroyed = 0;
    EXPECT_FALSE(kalvet.host.guard("unwind probe", [&] { probe(&destroyed); }));
    EXPECT_EQ(destroyed, 1) << "the plug-in frame's destructor ran";
    ASSERT_EQ(kalvet.host.caughtExceptions().size(), 1u);
    EXPECT_EQ(kalvet.host.caughtExceptions()[0].callback, "unwind probe");
    EXPECT_EQ(kalvet.host.caughtExceptions()[0].message, "PDDocGetNumPages: not an open document");

    // The host carries on: the plug-in still answers.
    EXPECT_TRUE(kalvet.runCropCommand(1));
}
