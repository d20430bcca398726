// The box rules as pure functions over a page's rectangles: what nesting forgives and what it does not,
// which boxes take part, and how pages are grouped by trim size.
#include "host/core/BoxRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using host::PageBox;
using host::PageBoxEntries;
using host::Rule;
using host::RuleBox;

// Builds a box that the rules see as present, with the given rectangle. The inherited flag decides
// whether some boxes take part. The cases below expect an inherited TrimBox to be ignored and an
// inherited CropBox to count.
RuleBox given(double left, double bottom, double right, double top, bool inherited = false) {
    RuleBox box;
    box.state = RuleBox::State::present;
    box.inherited = inherited;
    box.rect = host::BoxRect{left, bottom, right, top};
    return box;
}

// A clean page: MediaBox [0 0 600 800], BleedBox 10 pt inside it, TrimBox 20 pt inside it.
PageBoxEntries cleanPage() {
    // The BleedBox lies 10 pt outside the TrimBox on every edge (20 minus 10). The bleed settings
    // in the next test are measured against that gap.
    PageBoxEntries page;
    page[PageBox::media] = given(0, 0, 600, 800);
    page[PageBox::bleed] = given(10, 10, 590, 790);
    page[PageBox::trim] = given(20, 20, 580, 780);
    return page;
}

// The rules `breaks` names, each with the boxes it involves by name.
std::set<std::string> named(const std::vector<host::BrokenRule>& breaks) {
    std::set<std::string> names;
    for (const host::BrokenRule& broken : breaks) {
        // Each break becomes one string: the rule's name, then its boxes in the order the break
        // lists them, such as "trim-outside-bleed TrimBox BleedBox". Comparing sets checks the
        // rule and its boxes together and ignores the order of the breaks.
        std::string text = host::ruleInfo(broken.rule).name;
        for (PageBox box : broken.boxes)
            text += std::string(" ") + host::pageBoxName(box);
        names.insert(text);
    }
    return names;
}

// Each case changes a copy of cleanPage and expects exactly the named breaks. The BleedBox's left
// edge is 10. A TrimBox left of 9.9995 (0.0005 outside) passes, but 9.99 (0.01 outside) breaks. So
// the forgiven amount lies between those two. An inherited TrimBox at left -5 would be outside
// both the BleedBox and the MediaBox, yet nothing is named.
TEST(BoxRules, NestingNamesTheBoxesThatReachOutAndForgivesOnlyRounding) {
    const struct {
        const char* label;
        void (*change)(PageBoxEntries&);
        std::set<std::string> breaks;
    } cases[] = {
        {"clean", [](PageBoxEntries&) {}, {}},
        {"a TrimBox past the BleedBox by rounding",
         [](PageBoxEntries& p) { p[PageBox::trim].rect.left = 9.9995; },
         {}},
        {"a TrimBox past the BleedBox by a hundredth",
         [](PageBoxEntries& p) { p[PageBox::trim].rect.left = 9.99; },
         {"trim-outside-bleed TrimBox BleedBox"}},
        {"no BleedBox: the TrimBox needs none", [](PageBoxEntries& p) { p[PageBox::bleed] = RuleBox(); }, {}},
        {"an ArtBox past the BleedBox and the MediaBox",
         [](PageBoxEntries& p) { p[PageBox::art] = given(30, 30, 610, 770); },
         {"art-outside-bleed ArtBox BleedBox", "beyond-media ArtBox MediaBox"}},
        {"a CropBox inside the BleedBox",
         [](PageBoxEntries& p) { p[PageBox::crop] = given(15, 15, 585, 785); },
         {"outside-crop BleedBox CropBox"}},
        {"an inherited CropBox counts",
         [](PageBoxEntries& p) { p[PageBox::crop] = given(25, 15, 585, 785, true); },
         {"outside-crop BleedBox TrimBox CropBox"}},
        {"an inherited TrimBox takes no part",
         [](PageBoxEntries& p) { p[PageBox::trim] = given(-5, 20, 580, 780, true); },
         {}},
        {"a malformed BleedBox takes no part",
         [](PageBoxEntries& p) {
             // With the BleedBox malformed, a TrimBox left of -1 is judged only against the
             // MediaBox, whose left is 0. So only beyond-media is named, and no bleed rule is.
             p[PageBox::bleed] = RuleBox();
             p[PageBox::bleed].state = RuleBox::State::malformed;
             p[PageBox::trim].rect.left = -1;
         },
         {"beyond-media TrimBox MediaBox"}},
    };
    // Every case starts from a fresh cleanPage, so one case's change never carries into the next.
    // SCOPED_TRACE tags any failure with the case's label.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PageBoxEntries page = cleanPage();
        c.change(page);
        EXPECT_EQ(named(host::nestingBreaks(page)), c.breaks);
    }
}

TEST(BoxRules, BleedAndTrimNotSetAllowTheTolerance) {
    host::PageRuleSettings settings;
    // Asks for 10.5 pt of bleed on every edge, while the page has 10 pt.
    settings.bleedAsked = true;
    settings.bleed = host::EdgeLengths{10.5, 10.5, 10.5, 10.5};
    EXPECT_EQ(named(host::pageBreaks(cleanPage(), settings)), std::set<std::string>{})
        << "10 pt of bleed is 10.5 pt within 1 pt";
    // 11.5 pt asked on the top edge against 10 pt present is 1.5 pt short, which is beyond the
    // tolerance. Only that edge fails, and the break is still named once.
    settings.bleed.top = 11.5;
    EXPECT_EQ(named(host::pageBreaks(cleanPage(), settings)),
              std::set<std::string>{"bleed-too-small TrimBox BleedBox"});
    // The TrimBox top is 780, so 25 pt of bleed reaches 805. That passes the MediaBox top of 800,
    // so both bleed rules break.
    settings.bleed.top = 25; // 20 pt of paper above the TrimBox
    EXPECT_EQ(
        named(host::pageBreaks(cleanPage(), settings)),
        (std::set<std::string>{"bleed-too-small TrimBox BleedBox", "bleed-beyond-media TrimBox MediaBox"}));

    // No BleedBox, and the TrimBox is within 0.5 pt of the MediaBox on each edge (0.5 vs 0, 799.5
    // vs 800). Default settings then report trim-not-set: a TrimBox that close to the MediaBox
    // counts as matching it.
    PageBoxEntries notSet = cleanPage();
    notSet[PageBox::bleed] = RuleBox();
    notSet[PageBox::trim] = given(0.5, 0, 600, 799.5);
    EXPECT_EQ(named(host::pageBreaks(notSet, host::PageRuleSettings())),
              std::set<std::string>{"trim-not-set TrimBox MediaBox"});
}

TEST(BoxRules, TrimSizesAreSeenAsThePageIsAndGroupedWithinTheTolerance) {
    PageBoxEntries turned = cleanPage();
    // The TrimBox is 560 x 760. At /Rotate 270 it is shown sideways, so its width and height swap.
    turned.rotate = 270;
    host::PageSize size;
    ASSERT_TRUE(host::shownTrimSize(turned, size));
    EXPECT_EQ(size.width, 760);
    EXPECT_EQ(size.height, 560);
    PageBoxEntries beyond = cleanPage();
    // A TrimBox reaching 20 pt left of the MediaBox is clipped to the MediaBox's left of 0. Its
    // width becomes 580 - 0 rather than 600.
    beyond[PageBox::trim] = given(-20, 20, 580, 780);
    ASSERT_TRUE(host::shownTrimSize(beyond, size));
    EXPECT_EQ(size.width, 580) << "the TrimBox as a reader takes it, within the MediaBox";
    PageBoxEntries noTrim = cleanPage();
    noTrim[PageBox::trim] = RuleBox();
    // With no TrimBox, the size falls back to the CropBox: 550 - 50 = 500 wide.
    noTrim[PageBox::crop] = given(50, 50, 550, 750);
    ASSERT_TRUE(host::shownTrimSize(noTrim, size));
    EXPECT_EQ(size.width, 500) << "without a TrimBox, the CropBox";

    host::PageSize common;
    std::vector<bool> inCommon;
    // No sizes at all gives no common size.
    EXPECT_FALSE(host::commonTrimSize({}, 1, common, inCommon));
    // Within 1 pt of the group's first size; a tie goes to the size met first.
    ASSERT_TRUE(host::commonTrimSize({{300, 400}, {560, 760}, {560.8, 759.2}, {301, 399}, {760, 560}}, 1,
                                     common, inCommon));
    // 300x400 and 301x399 form one group of two. 560x760 and 560.8x759.2 form another group of
    // two. 760x560 is not grouped with 560x760, because turned sizes are kept apart. The two
    // groups tie, so the one met first, 300x400, wins.
    EXPECT_EQ(common.width, 300);
    EXPECT_EQ(inCommon, (std::vector<bool>{true, false, false, true, false}));
    // Here the 560x760 group has two members and 760x560 has one, so the first group wins. The
    // turned page is left out of it.
    ASSERT_TRUE(host::commonTrimSize({{560, 760}, {760, 560}, {560.8, 759.2}}, 1, common, inCommon));
    EXPECT_EQ(inCommon, (std::vector<bool>{true, false, true}));
    // A size counts as turned when its swapped width and height are each within 1 pt of the common
    // size. 760x558 is 2 pt off in one of them.
    EXPECT_TRUE(host::turnedSize({760, 560}, common, 1));
    EXPECT_FALSE(host::turnedSize({760, 558}, common, 1));
}

} // namespace
