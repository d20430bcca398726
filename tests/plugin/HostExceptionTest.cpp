// A host exception raised by a host operation inside a command unwinds through the plug-in's frames and
// is caught by the host at the boundary of the callback it made: the menu item's execute procedure.
#include "host/memory/MemoryDocument.h"
#include "tests/support/LoadedKalvet.h"

#include <gtest/gtest.h>

TEST(HostException, EndsTheCommandAtTheHostsBoundaryAndTheHostCarriesOn) {
    kalvet_test::LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    auto backend = std::make_unique<host::MemoryDocument>();
    host::MemoryDocument* doc = backend.get();
    for (int i = 0; i < 3; ++i)
        host::MemoryDocument::put(doc->addPage(), "TrimBox", doc->newRect(10, 10, 100, 100));
    doc->failAt(host::MemoryDocument::Operation::acquirePage, 1, "page 1 is damaged");
    host::HostWindow* window = kalvet.host.openDocument(std::move(backend), "memory");

    EXPECT_FALSE(kalvet.chooseMenuItem(kalvet_test::kCropToTrimBoxItem));
    ASSERT_EQ(kalvet.host.caughtExceptions().size(), 1u);
    EXPECT_EQ(kalvet.host.caughtExceptions()[0].callback, kalvet_test::kCropToTrimBoxItem);
    EXPECT_EQ(kalvet.host.caughtExceptions()[0].message, "page 1 is damaged");
    EXPECT_EQ(window->document->counts.outstanding(), 0) << "the page acquired before the fault was released";

    // The host carries on: the plug-in still answers its commands.
    EXPECT_TRUE(kalvet.chooseMenuItem(kalvet_test::kShowTrimBoxItem));
    EXPECT_EQ(kalvet.host.caughtExceptions().size(), 1u);
}
