// The crop command on in-memory documents: precise page trees and injected faults.
#include "crop/Crop.h"
#include "host/memory/MemoryDocument.h"
#include "tests/support/LoadedKalvet.h"

#include <gtest/gtest.h>

using host::MemoryDocument;
using kalvet_test::LoadedKalvet;

namespace {

// The rectangle a page's own box entry holds, as left bottom right top.
std::vector<double> ownBox(MemoryDocument& doc, int page, const char* name) {
    MemoryDocument::Object* box = MemoryDocument::get(doc.page(page), name);
    if (box == nullptr)
        return {};
    std::vector<double> numbers;
    for (auto* item : box->items)
        numbers.push_back(item->number);
    return numbers;
}

class CropMemory : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
        auto backend = std::make_unique<MemoryDocument>();
        doc = backend.get();
        // Page 0: own TrimBox and BleedBox. Page 1: nothing. Page 2: TrimBox on its parent node only.
        // Page 3: own TrimBox given by its other two corners.
        MemoryDocument::Object* page0 = doc->addPage();
        MemoryDocument::put(page0, "TrimBox", doc->newRect(10, 20, 300, 400));
        MemoryDocument::put(page0, "BleedBox", doc->newRect(5, 15, 305, 405));
        doc->addPage();
        MemoryDocument::Object* node = doc->addPagesNode(doc->root());
        MemoryDocument::put(node, "TrimBox", doc->newRect(1, 1, 50, 50));
        doc->addPage(node);
        MemoryDocument::Object* page3 = doc->addPage();
        MemoryDocument::put(page3, "TrimBox", doc->newRect(500.5, 700.25, 12.5, 30));
        window = kalvet.host.openDocument(std::move(backend), "memory");
        kalvet.host.trace().clear();
    }

    LoadedKalvet kalvet;
    MemoryDocument* doc = nullptr;
    host::HostWindow* window = nullptr;
};

TEST_F(CropMemory, OwnTrimBoxPagesGetCropAndMediaBoxOthersStayAsTheyWere) {
    ASSERT_TRUE(kalvet.runCropCommand(kCropToTrimBox));

    std::vector<double> trim0 = {10, 20, 300, 400};
    EXPECT_EQ(ownBox(*doc, 0, "CropBox"), trim0);
    EXPECT_EQ(ownBox(*doc, 0, "MediaBox"), trim0);
    std::vector<double> letter = {0, 0, 612, 792};
    for (int untouched : {1, 2}) {
        EXPECT_EQ(ownBox(*doc, untouched, "CropBox"), std::vector<double>()) << untouched;
        EXPECT_EQ(ownBox(*doc, untouched, "MediaBox"), letter) << untouched;
    }
    // The host normalises the corners; the plug-in passes on what the host read.
    std::vector<double> trim3 = {12.5, 30, 500.5, 700.25};
    EXPECT_EQ(ownBox(*doc, 3, "CropBox"), trim3);
    EXPECT_EQ(ownBox(*doc, 3, "MediaBox"), trim3);
    // The boxes themselves are not touched.
    EXPECT_EQ(ownBox(*doc, 0, "TrimBox"), trim0);
    EXPECT_EQ(ownBox(*doc, 3, "TrimBox"), (std::vector<double>{500.5, 700.25, 12.5, 30}));
    EXPECT_EQ(ownBox(*doc, 0, "BleedBox"), (std::vector<double>{5, 15, 305, 405}));
}

// A box without area is no page size: its page keeps its boxes, whether the box has no width, no height
// (given by its other corners) or is a point; a box of the smallest area the host can express is used.
TEST_F(CropMemory, APageWhoseBoxHasNoAreaIsLeftAlone) {
    const struct {
        double x0, y0, x1, y1;
        bool cropped;
    } cases[] = {
        {100, 50, 100, 700, false}, {400, 700, 20, 700, false},    {0, 0, 0, 0, false},
        {-5, -5, -5, -5, false},    {10, 10, 10.00002, 600, true}, // one fixed-point step wide (1/65536
                                                                   // point)
    };
    auto backend = std::make_unique<MemoryDocument>();
    MemoryDocument* pages = backend.get();
    for (const auto& c : cases)
        MemoryDocument::put(pages->addPage(), "TrimBox", pages->newRect(c.x0, c.y0, c.x1, c.y1));
    kalvet.host.openDocument(std::move(backend), "no-area");
    ASSERT_TRUE(kalvet.runCropCommand(kCropToTrimBox));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ownBox(*pages, i, "CropBox").empty(), !cases[i].cropped);
        EXPECT_EQ(ownBox(*pages, i, "MediaBox") == std::vector<double>({0, 0, 612, 792}), !cases[i].cropped);
    }
}

// Boxes as a reader takes them, against a MediaBox [0 0 600 800]: a TrimBox reaching past it is cropped
// to as its intersection with it, never past the paper; one wholly outside has no area and is left
// alone; a page that shows its box already (through its MediaBox, or a CropBox reaching past it) gets
// nothing written.
TEST_F(CropMemory, BoxesBeyondTheMediaBoxAreTakenAsTheirIntersectionWithIt) {
    const std::vector<double> media = {0, 0, 600, 800};
    const struct {
        const char* what;
        std::vector<double> crop, trim;            // the page's own entries; empty: none
        std::vector<double> cropAfter, mediaAfter; // its own entries after the crop; empty: none
    } cases[] = {
        {"beyond the left edge", {}, {-10, 20, 580, 780}, {0, 20, 580, 780}, {0, 20, 580, 780}},
        {"beyond the bottom edge", {}, {20, -10, 580, 780}, {20, 0, 580, 780}, {20, 0, 580, 780}},
        {"beyond the right edge", {}, {20, 20, 610, 780}, {20, 20, 600, 780}, {20, 20, 600, 780}},
        {"beyond the top edge", {}, {20, 20, 580, 810}, {20, 20, 580, 800}, {20, 20, 580, 800}},
        {"wholly outside", {}, {700, 900, 800, 1000}, {}, media},
        {"equal to the MediaBox, no CropBox", {}, media, {}, media},
        {"beyond every edge, a CropBox inside", {10, 10, 590, 790}, {-50, -50, 650, 850}, media, media},
        {"equal to the MediaBox, a CropBox beyond it",
         {-20, -20, 620, 820},
         media,
         {-20, -20, 620, 820},
         media},
    };
    auto backend = std::make_unique<MemoryDocument>();
    MemoryDocument* pages = backend.get();
    for (const auto& c : cases) {
        MemoryDocument::Object* page = pages->addPage();
        MemoryDocument::put(page, "MediaBox", pages->newRect(media[0], media[1], media[2], media[3]));
        if (!c.crop.empty())
            MemoryDocument::put(page, "CropBox", pages->newRect(c.crop[0], c.crop[1], c.crop[2], c.crop[3]));
        MemoryDocument::put(page, "TrimBox", pages->newRect(c.trim[0], c.trim[1], c.trim[2], c.trim[3]));
    }
    kalvet.host.openDocument(std::move(backend), "beyond the MediaBox");
    ASSERT_TRUE(kalvet.runCropCommand(kCropToTrimBox));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(ownBox(*pages, i, "CropBox"), cases[i].cropAfter);
        EXPECT_EQ(ownBox(*pages, i, "MediaBox"), cases[i].mediaAfter);
    }
}

TEST_F(CropMemory, BleedCommandUsesTheBleedBox) {
    ASSERT_TRUE(kalvet.runCropCommand(kCropToBleedBox));
    std::vector<double> bleed0 = {5, 15, 305, 405};
    EXPECT_EQ(ownBox(*doc, 0, "CropBox"), bleed0);
    EXPECT_EQ(ownBox(*doc, 0, "MediaBox"), bleed0);
    EXPECT_EQ(ownBox(*doc, 3, "CropBox"), std::vector<double>()); // a TrimBox alone is no BleedBox
}

TEST_F(CropMemory, EveryPageIsReleasedAndCropBoxIsSetBeforeMediaBox) {
    ASSERT_TRUE(kalvet.runCropCommand(kCropToTrimBox));
    const host::HostDocument& document = *window->document;
    EXPECT_EQ(document.counts.acquired, 4);
    EXPECT_EQ(document.counts.released, 4);
    EXPECT_TRUE(document.pages.empty());

    std::vector<std::string> expected = {
        "PDDocAcquirePage", "PDPageSetCropBox", "PDPageSetMediaBox", "PDPageRelease",  // page 0
        "PDDocAcquirePage", "PDPageRelease",                                           // page 1
        "PDDocAcquirePage", "PDPageRelease",                                           // page 2
        "PDDocAcquirePage", "PDPageSetCropBox", "PDPageSetMediaBox", "PDPageRelease"}; // page 3
    EXPECT_EQ(kalvet.host.trace().operations("PDDocAcquire"),
              std::vector<std::string>(4, "PDDocAcquirePage"));
    std::vector<std::string> pageCalls;
    for (const std::string& op : kalvet.host.trace().operations("PD"))
        if (op != "PDDocGetNumPages" && op != "PDPageGetCosObj" && op != "PDPageGetBox")
            pageCalls.push_back(op);
    EXPECT_EQ(pageCalls, expected);
}

TEST_F(CropMemory, AsksForNoRedrawAndShowsNoMessage) {
    ASSERT_TRUE(kalvet.runCropCommand(kCropToTrimBox));
    EXPECT_EQ(window->pageView.invalidations, 0);
    EXPECT_TRUE(kalvet.host.trace().operations("AVPageView").empty());
    EXPECT_TRUE(kalvet.host.caughtExceptions().empty());
}

TEST_F(CropMemory, SecondRunSetsTheSameRectanglesAgain) {
    ASSERT_TRUE(kalvet.runCropCommand(kCropToTrimBox));
    std::vector<host::TraceEntry> first = kalvet.host.trace().entries();
    std::vector<double> crop3 = ownBox(*doc, 3, "CropBox");
    kalvet.host.trace().clear();
    ASSERT_TRUE(kalvet.runCropCommand(kCropToTrimBox));
    EXPECT_EQ(ownBox(*doc, 3, "CropBox"), crop3);
    ASSERT_EQ(kalvet.host.trace().entries().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(kalvet.host.trace().entries()[i].operation, first[i].operation);
        EXPECT_EQ(kalvet.host.trace().entries()[i].detail, first[i].detail);
    }
}

// A fault in any page operation ends the command where it happens: what was set before it stays set,
// nothing after it happens, and a page whose release never came stays acquired.
TEST(CropMemoryFaults, FaultInAnyPageOperationEndsTheCommandWhereItHappens) {
    using Operation = MemoryDocument::Operation;
    const std::vector<double> trim0 = {10, 20, 300, 400};
    const std::vector<double> trim3 = {12.5, 30, 500.5, 700.25};
    const std::vector<double> none;
    const std::vector<double> letter = {0, 0, 612, 792};
    const struct {
        const char* label;
        Operation operation;
        int page;
        std::vector<double> crop0, crop3, media3;
        long acquired, released;
    } cases[] = {
        {"acquire page 3", Operation::acquirePage, 3, trim0, none, letter, 3, 3},
        {"get box of page 3", Operation::getBox, 3, trim0, none, letter, 4, 3},
        {"set crop box of page 3", Operation::setCropBox, 3, trim0, none, letter, 4, 3},
        {"set media box of page 3", Operation::setMediaBox, 3, trim0, trim3, letter, 4, 3},
        {"release page 3", Operation::releasePage, 3, trim0, trim3, trim3, 4, 3},
        {"release page 0", Operation::releasePage, 0, trim0, none, letter, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LoadedKalvet fresh;
        ASSERT_TRUE(fresh.loaded()) << fresh.loadError();
        auto backend = std::make_unique<MemoryDocument>();
        MemoryDocument& pages = *backend;
        for (int i = 0; i < 4; ++i)
            pages.addPage();
        MemoryDocument::put(pages.page(0), "TrimBox", pages.newRect(10, 20, 300, 400));
        MemoryDocument::put(pages.page(3), "TrimBox", pages.newRect(500.5, 700.25, 12.5, 30));
        pages.failAt(c.operation, c.page, "injected fault");
        host::HostWindow* shown = fresh.host.openDocument(std::move(backend), "memory");

        EXPECT_FALSE(fresh.runCropCommand(kCropToTrimBox));
        ASSERT_EQ(fresh.host.caughtExceptions().size(), 1u);
        EXPECT_EQ(fresh.host.caughtExceptions()[0].message, "injected fault");
        EXPECT_EQ(ownBox(pages, 0, "CropBox"), c.crop0);
        EXPECT_EQ(ownBox(pages, 0, "MediaBox"), c.crop0);
        EXPECT_EQ(ownBox(pages, 3, "CropBox"), c.crop3);
        EXPECT_EQ(ownBox(pages, 3, "MediaBox"), c.media3);
        EXPECT_EQ(shown->document->counts.acquired, c.acquired);
        EXPECT_EQ(shown->document->counts.released, c.released);
    }
}

// PDF treats an entry whose value is null as no entry: the presence test and the box reader agree.
TEST_F(CropMemory, NullBoxEntryIsNoEntry) {
    MemoryDocument::put(doc->page(1), "TrimBox", doc->newNull());
    ASSERT_TRUE(kalvet.runCropCommand(kCropToTrimBox));
    EXPECT_EQ(ownBox(*doc, 1, "CropBox"), std::vector<double>());
    EXPECT_EQ(ownBox(*doc, 1, "MediaBox"), (std::vector<double>{0, 0, 612, 792}));
    EXPECT_TRUE(kalvet.host.caughtExceptions().empty());
}

// The submenu's crop items are grey without a document; the same commands from the tool button's
// pop-up run and do nothing.
TEST(CropWithoutDocument, DoesNothingAndSaysNothing) {
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    for (int entry : {0, 1}) {
        kalvet.host.trace().clear();
        ASSERT_TRUE(kalvet.chooseFromToolButton(entry));
        EXPECT_EQ(kalvet.host.trace().operations(), std::vector<std::string>{"AVAppGetActiveDoc"});

        kalvet.host.openEmptyWindow(); // a window that holds no document
        kalvet.host.trace().clear();
        ASSERT_TRUE(kalvet.chooseFromToolButton(entry));
        EXPECT_EQ(kalvet.host.trace().operations(),
                  (std::vector<std::string>{"AVAppGetActiveDoc", "AVDocGetPDDoc"}));
        kalvet.host.closeWindow(kalvet.host.activeWindow());
    }
    EXPECT_EQ(kalvet.host.popUpsShown().size(), 4u);
    EXPECT_TRUE(kalvet.host.caughtExceptions().empty());
}

} // namespace
