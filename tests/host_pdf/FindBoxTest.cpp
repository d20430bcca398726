// Finding page boxes: own entries, entries inherited through /Parent, missing and malformed ones.
#include "TestSupport.h"

#include <gtest/gtest.h>

using host::BoxEntry;
using kalvet_test::fixture;
using kalvet_test::open;
using Source = host::BoxEntry::Source;

namespace {

// One expectation for findBox: the entry a page reports for a box key, where that entry comes
// from, whether it is malformed, and its four numbers.
struct BoxCase {
    const char* file;
    int page; // from 0
    const char* box;
    Source source;
    bool malformed;
    double x0, y0, x1, y1; // as stored; checked only for a well-formed entry
};

// Turns the source into text so that a failed EXPECT_STREQ prints a readable name instead of the
// enum's number; a value outside the three cases gives "?".
const char* sourceName(Source source) {
    switch (source) {
    case Source::own:
        return "own";
    case Source::inherited:
        return "inherited";
    case Source::missing:
        return "missing";
    }
    return "?";
}

// Checks one case. The trace names the file, page and key, so a failure inside the loop points at
// its own case.
void expectBox(host::DocumentBackend& document, const BoxCase& c) {
    SCOPED_TRACE(std::string(c.file) + " page " + std::to_string(c.page) + " " + c.box);
    const BoxEntry found = document.findBox(c.page, c.box);
    EXPECT_STREQ(sourceName(found.source), sourceName(c.source));
    EXPECT_EQ(found.malformed, c.malformed);
    // A missing or malformed entry has no numbers worth comparing, so the zeros its case carries
    // are never checked.
    if (c.source == Source::missing || c.malformed)
        return;
    // MuPDF keeps reals as floats.
    EXPECT_NEAR(found.x0, c.x0, 1e-4);
    EXPECT_NEAR(found.y0, c.y0, 1e-4);
    EXPECT_NEAR(found.x1, c.x1, 1e-4);
    EXPECT_NEAR(found.y1, c.y1, 1e-4);
}

TEST(PdfFindBox, findsOwnInheritedMissingAndMalformedEntries) {
    // The corners are expected as the file stores them. For example, mixed.pdf page index 2 gives
    // 560 770 40 30, which is not reordered to 40 30 560 770. An inherited entry can be malformed
    // too, as with the BleedBox of malformed-box.pdf page index 2.
    const BoxCase cases[] = {
        {"own-trimbox.pdf", 0, "TrimBox", Source::own, false, 36, 36, 576, 756},
        {"own-trimbox.pdf", 1, "TrimBox", Source::own, false, 8.504, 8.504, 603.78, 850.394},
        {"own-trimbox.pdf", 1, "MediaBox", Source::own, false, 0, 0, 612.283, 858.898},
        {"own-trimbox.pdf", 2, "TrimBox", Source::own, false, 10, 20, 390, 280},
        {"own-trimbox.pdf", 0, "CropBox", Source::missing, false, 0, 0, 0, 0},
        {"inherited-trimbox.pdf", 0, "TrimBox", Source::inherited, false, 25, 30, 475, 670},
        {"inherited-trimbox.pdf", 1, "MediaBox", Source::inherited, false, 0, 0, 500, 700},
        {"no-boxes.pdf", 0, "TrimBox", Source::missing, false, 0, 0, 0, 0},
        {"no-boxes.pdf", 1, "BleedBox", Source::missing, false, 0, 0, 0, 0},
        {"no-boxes.pdf", 1, "MediaBox", Source::own, false, 0, 0, 595, 842},
        {"both-boxes.pdf", 0, "TrimBox", Source::own, false, 14, 14, 606, 846},
        {"both-boxes.pdf", 0, "BleedBox", Source::own, false, 5, 5, 615, 855},
        {"both-boxes.pdf", 1, "BleedBox", Source::own, false, 0, 0, 500, 500},
        {"mixed.pdf", 0, "TrimBox", Source::own, false, 20, 30, 592, 762},
        {"mixed.pdf", 1, "TrimBox", Source::missing, false, 0, 0, 0, 0},
        {"mixed.pdf", 2, "TrimBox", Source::own, false, 560, 770, 40, 30},
        {"mixed.pdf", 3, "TrimBox", Source::inherited, false, 11, 12, 601, 781},
        {"mixed.pdf", 4, "TrimBox", Source::missing, false, 0, 0, 0, 0},
        {"mixed.pdf", 4, "BleedBox", Source::own, false, 3, 3, 609, 789},
        {"mixed.pdf", 5, "TrimBox", Source::own, false, 30, 40, 580, 750},
        {"mixed.pdf", 6, "TrimBox", Source::own, false, 15, 25, 597.5, 767},
        {"malformed-box.pdf", 0, "TrimBox", Source::own, true, 0, 0, 0, 0},
        {"malformed-box.pdf", 1, "TrimBox", Source::own, true, 0, 0, 0, 0},
        {"malformed-box.pdf", 2, "TrimBox", Source::own, true, 0, 0, 0, 0},
        {"malformed-box.pdf", 2, "BleedBox", Source::inherited, true, 0, 0, 0, 0},
        {"malformed-box.pdf", 0, "MediaBox", Source::own, false, 0, 0, 612, 792},
        // The /Parent chain loops and no node has the entry: the walk must end.
        {"loop-parent.pdf", 0, "MediaBox", Source::missing, false, 0, 0, 0, 0},
        {"loop-parent.pdf", 0, "TrimBox", Source::missing, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case opens its fixture again, so no document or change is carried over from one
        // case to the next.
        const auto document = open(fixture(c.file));
        expectBox(*document, c);
    }
}

// setBox writes the page's own entry, which findBox then reports in place of an inherited one.
TEST(PdfFindBox, setBoxMakesAnOwnEntry) {
    // In this fixture both pages inherit their TrimBox (25 30 475 670) from the /Pages node, so
    // only page index 0 gets an entry of its own.
    const auto document = open(fixture("inherited-trimbox.pdf"));
    const kalvet_test::Rect rect{8.5, 10, 600.25, 850};
    document->setBox(0, "TrimBox", kalvet_test::fixedRect(rect));
    // The rectangle is expected back as x0 y0 x1 y1 in the order left, bottom, right, top, so 8.5
    // 10 600.25 850.
    expectBox(*document, {"inherited-trimbox.pdf", 0, "TrimBox", Source::own, false, rect.left, rect.bottom,
                          rect.right, rect.top});
    // The other page still inherits the node's entry.
    expectBox(*document, {"inherited-trimbox.pdf", 1, "TrimBox", Source::inherited, false, 25, 30, 475, 670});
}

} // namespace
