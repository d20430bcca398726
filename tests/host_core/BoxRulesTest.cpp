// The box rules as pure functions over a page's rectangles: what nesting forgives and what it does not,
// which boxes take part, and how pages are grouped by trim size.
#include "host/core/BoxRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using host::PageBox;
using host::PageBoxEntries;
using host::Rule;
using host::RuleBox;

// The rectangle is given as left, bottom, right, top; `inherited` marks a box taken from the page
// tree, which the rules below treat differently from a box of the page's own.
RuleBox given(double left, double bottom, double right, double top, bool inherited = false) {
    RuleBox box;
    box.state = RuleBox::State::present;
    box.inherited = inherited;
    box.rect = host::BoxRect{left, bottom, right, top};
    return box;
}

// A clean page: MediaBox [0 0 600 800], BleedBox 10 pt inside it, TrimBox 20 pt inside it.
PageBoxEntries cleanPage() {
    PageBoxEntries page;
    page[PageBox::media] = given(0, 0, 600, 800);
    page[PageBox::bleed] = given(10, 10, 590, 790);
    page[PageBox::trim] = given(20, 20, 580, 780);
    return page;
}

// The rules `breaks` names, each with the boxes it involves by name.
std::set<std::string> named(const std::vector<host::BrokenRule>& breaks) {
    // One string for each broken rule: its name, then its boxes in the order broken.boxes lists
    // them, such as "trim-outside-bleed TrimBox BleedBox"; the set makes the order of the breaks
    // not matter.
    std::set<std::string> names;
    for (const host::BrokenRule& broken : breaks) {
        std::string text = host::ruleInfo(broken.rule).name;
        for (PageBox box : broken.boxes)
            text += std::string(" ") + host::pageBoxName(box);
        names.insert(text);
    }
    return names;
}

TEST(BoxRules, NestingNamesTheBoxesThatReachOutAndForgivesOnlyRounding) {
    // The tolerance lies between the two TrimBox cases: 9.9995 is 0.0005 pt past the BleedBox's 10
    // and is forgiven, 9.99 is 0.01 pt past and breaks. The ArtBox's right edge 610 is past both
    // the BleedBox's 590 and the MediaBox's 600, so it breaks two rules.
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
             // The BleedBox is reset before it is marked malformed, so it keeps no rectangle; the
             // TrimBox at -1 is then reported only as past the MediaBox, not as outside the
             // BleedBox.
             p[PageBox::bleed] = RuleBox();
             p[PageBox::bleed].state = RuleBox::State::malformed;
             p[PageBox::trim].rect.left = -1;
         },
         {"beyond-media TrimBox MediaBox"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a fresh cleanPage, so the change a case makes cannot reach the
        // next one.
        PageBoxEntries page = cleanPage();
        c.change(page);
        EXPECT_EQ(named(host::nestingBreaks(page)), c.breaks);
    }
}

TEST(BoxRules, BleedAndTrimNotSetAllowTheTolerance) {
    host::PageRuleSettings settings;
    settings.bleedAsked = true;
    settings.bleed = host::EdgeLengths{10.5, 10.5, 10.5, 10.5};
    EXPECT_EQ(named(host::pageBreaks(cleanPage(), settings)), std::set<std::string>{})
        << "10 pt of bleed is 10.5 pt within 1 pt";
    // 11.5 pt asked against the 10 pt the page has is 1.5 pt short, past the 1 pt allowed.
    settings.bleed.top = 11.5;
    EXPECT_EQ(named(host::pageBreaks(cleanPage(), settings)),
              std::set<std::string>{"bleed-too-small TrimBox BleedBox"});
    settings.bleed.top = 25; // 20 pt of paper above the TrimBox
    // The TrimBox top 780 plus 25 pt of bleed reaches 805, past the MediaBox top 800, so the bleed
    // is both too small and beyond the paper.
    EXPECT_EQ(
        named(host::pageBreaks(cleanPage(), settings)),
        (std::set<std::string>{"bleed-too-small TrimBox BleedBox", "bleed-beyond-media TrimBox MediaBox"}));

    PageBoxEntries notSet = cleanPage();
    notSet[PageBox::bleed] = RuleBox();
    // A TrimBox within 0.5 pt of the MediaBox on two edges counts as the MediaBox, that is as a
    // TrimBox never set, even with the default settings and no bleed asked.
    notSet[PageBox::trim] = given(0.5, 0, 600, 799.5);
    EXPECT_EQ(named(host::pageBreaks(notSet, host::PageRuleSettings())),
              std::set<std::string>{"trim-not-set TrimBox MediaBox"});
}

TEST(BoxRules, TrimSizesAreSeenAsThePageIsAndGroupedWithinTheTolerance) {
    PageBoxEntries turned = cleanPage();
    // With rotate 270 the 560 by 760 TrimBox is seen turned, so the width and height swap to 760
    // and 560.
    turned.rotate = 270;
    host::PageSize size;
    ASSERT_TRUE(host::shownTrimSize(turned, size));
    EXPECT_EQ(size.width, 760);
    EXPECT_EQ(size.height, 560);
    PageBoxEntries beyond = cleanPage();
    // The TrimBox from -20 to 580 is cut to the MediaBox at 0, so its width is 580, not 600.
    beyond[PageBox::trim] = given(-20, 20, 580, 780);
    ASSERT_TRUE(host::shownTrimSize(beyond, size));
    EXPECT_EQ(size.width, 580) << "the TrimBox as a reader takes it, within the MediaBox";
    PageBoxEntries noTrim = cleanPage();
    noTrim[PageBox::trim] = RuleBox();
    noTrim[PageBox::crop] = given(50, 50, 550, 750);
    EXPECT_FALSE(host::shownTrimSize(noTrim, size)) << "without a TrimBox of its own, no trim size";
    noTrim[PageBox::trim] = given(20, 20, 580, 780, true);
    EXPECT_FALSE(host::shownTrimSize(noTrim, size)) << "nor with one only on the page tree";
    EXPECT_EQ(host::ruleInfo(Rule::trimSizeDiffers).severity, host::Severity::warning)
        << "a differing size is no broken page";

    host::PageSize common;
    std::vector<bool> inCommon;
    // No sizes give no common size.
    EXPECT_FALSE(host::commonTrimSize({}, 1, common, inCommon));
    // Within 1 pt of the group's first size; a tie goes to the size met first.
    ASSERT_TRUE(host::commonTrimSize({{300, 400}, {560, 760}, {560.8, 759.2}, {301, 399}, {760, 560}}, 1,
                                     common, inCommon));
    EXPECT_EQ(common.width, 300);
    // Worked groups: 300 by 400 with 301 by 399, and 560 by 760 with 560.8 by 759.2, each hold two
    // sizes, and the tie goes to 300 by 400. 760 by 560 is 200 pt off 560 by 760, so the turned
    // size joins no group.
    EXPECT_EQ(inCommon, (std::vector<bool>{true, false, false, true, false}));
    ASSERT_TRUE(host::commonTrimSize({{560, 760}, {760, 560}, {560.8, 759.2}}, 1, common, inCommon));
    // With 560 by 760 first, 560.8 by 759.2 lies within 0.8 pt on each edge and joins it; the
    // turned 760 by 560 still stays out.
    EXPECT_EQ(inCommon, (std::vector<bool>{true, false, true}));
    // Turned, 760 by 560 matches the common 560 by 760 from the call before; 760 by 558 is 2 pt
    // off the width once turned, past the 1 pt allowed.
    EXPECT_TRUE(host::turnedSize({760, 560}, common, 1));
    EXPECT_FALSE(host::turnedSize({760, 558}, common, 1));
}

// Every rule a page breaks is listed, one with another: a page without a TrimBox asked for a bleed has
// no TrimBox and too little bleed.
TEST(BoxRules, EveryRuleAPageBreaksIsListed) {
    host::PageRuleSettings bleed;
    bleed.bleedAsked = true;
    // 8.5 pt asked is within the 10 pt cleanPage has, so only the case's change can break the
    // bleed rule.
    bleed.bleed = host::EdgeLengths{8.5, 8.5, 8.5, 8.5};
    const struct {
        const char* label;
        void (*change)(PageBoxEntries&);
        std::set<std::string> breaks;
    } cases[] = {
        {"no TrimBox",
         [](PageBoxEntries& p) { p[PageBox::trim] = RuleBox(); },
         {"no-trim-or-art TrimBox ArtBox", "bleed-too-small TrimBox BleedBox"}},
        {"a TrimBox only on the page tree",
         [](PageBoxEntries& p) { p[PageBox::trim].inherited = true; },
         {"inherited-box TrimBox", "no-trim-or-art TrimBox ArtBox", "bleed-too-small TrimBox BleedBox"}},
        {"a malformed TrimBox measures nothing",
         [](PageBoxEntries& p) {
             // A malformed TrimBox reports only itself: the bleed rule, measured from the TrimBox,
             // is not reported beside it.
             p[PageBox::trim] = RuleBox();
             p[PageBox::trim].state = RuleBox::State::malformed;
         },
         {"malformed-box TrimBox"}},
        {"no BleedBox",
         [](PageBoxEntries& p) { p[PageBox::bleed] = RuleBox(); },
         {"bleed-too-small TrimBox BleedBox"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PageBoxEntries page = cleanPage();
        c.change(page);
        EXPECT_EQ(named(host::pageBreaks(page, bleed)), c.breaks);
    }
}

// The mend of each rule, as `set` would be told it, and none where the rule names nothing that mends
// it or where the mend would need paper the page does not have.
TEST(BoxRules, MendsAreBoxSettingsThatLeaveThePageNested) {
    host::PageRuleSettings bleed;
    bleed.bleedAsked = true;
    bleed.bleed = host::EdgeLengths{8, 8, 8, 8};
    const host::PageRuleSettings none;
    // Renders mend steps as "box=…" joined by spaces, with the numbers cut to whole points;
    // `names` is indexed by the PageBox value, so it assumes media, crop, bleed, trim, art in that
    // order.
    auto text = [](const std::vector<host::MendStep>& steps) {
        static const char* const names[] = {"media", "crop", "bleed", "trim", "art"};
        std::string result;
        for (const host::MendStep& step : steps) {
            result += (result.empty() ? "" : " ") + std::string(names[static_cast<int>(step.box)]) + "=";
            const host::EdgeLengths& n = step.numbers;
            const std::string numbers = std::to_string(int(n.left)) + "," + std::to_string(int(n.bottom)) +
                                        "," + std::to_string(int(n.right)) + "," + std::to_string(int(n.top));
            switch (step.kind) {
            case host::MendStep::Kind::none:
                result += "none";
                break;
            case host::MendStep::Kind::otherBox:
                result += names[static_cast<int>(step.from)];
                break;
            case host::MendStep::Kind::margin:
                result += std::string(names[static_cast<int>(step.from)]) + "+" + numbers;
                break;
            case host::MendStep::Kind::rectangle:
                result += numbers;
                break;
            }
        }
        return result;
    };
    // A case names the one rule whose mend is checked; its expected text is empty when mendOf
    // gives no step.
    const struct {
        const char* label;
        void (*change)(PageBoxEntries&);
        const host::PageRuleSettings* settings;
        Rule rule;
        const char* mend; // "" for none
    } cases[] = {
        {"no TrimBox, a CropBox smaller than the paper",
         [](PageBoxEntries& p) {
             p[PageBox::trim] = RuleBox();
             p[PageBox::crop] = given(15, 15, 585, 785);
         },
         &none, Rule::noTrimOrArt, "trim=crop"},
        {"no TrimBox, no CropBox, and a BleedBox that does not hold the MediaBox: no trim is known",
         [](PageBoxEntries& p) { p[PageBox::trim] = RuleBox(); }, &none, Rule::noTrimOrArt, ""},
        {"no TrimBox, no BleedBox: the MediaBox",
         [](PageBoxEntries& p) {
             p[PageBox::trim] = RuleBox();
             p[PageBox::bleed] = RuleBox();
         },
         &none, Rule::noTrimOrArt, "trim=media"},
        {"no TrimBox, no BleedBox, a bleed asked for: the paper has no room for it",
         [](PageBoxEntries& p) {
             // Without a TrimBox or a CropBox the trim would be the MediaBox, which leaves no
             // paper for 8 pt of bleed, so there is no mend.
             p[PageBox::trim] = RuleBox();
             p[PageBox::bleed] = RuleBox();
         },
         &bleed, Rule::bleedTooSmall, ""},
        {"no TrimBox, a CropBox with room for the bleed",
         [](PageBoxEntries& p) {
             p[PageBox::trim] = RuleBox();
             p[PageBox::bleed] = RuleBox();
             // The CropBox 20 to 780 lies 20 pt inside the paper: the TrimBox is taken from it,
             // and a BleedBox 8 pt around it, at 12 to 788, still fits.
             p[PageBox::crop] = given(20, 20, 580, 780);
         },
         &bleed, Rule::bleedTooSmall, "trim=crop bleed=trim+8,8,8,8"},
        {"too little bleed on the left keeps the rest",
         [](PageBoxEntries& p) { p[PageBox::bleed].rect.left = 15; }, &bleed, Rule::bleedTooSmall,
         "bleed=trim+8,10,10,10"},
        {"a TrimBox outside the BleedBox, no bleed asked: the BleedBox grown to hold it",
         [](PageBoxEntries& p) { p[PageBox::bleed].rect.left = 25; }, &none, Rule::trimOutsideBleed,
         "bleed=trim+0,10,10,10"},
        {"a BleedBox outside the CropBox: the CropBox is the BleedBox",
         [](PageBoxEntries& p) { p[PageBox::crop] = given(15, 15, 585, 785); }, &none, Rule::outsideCrop,
         "crop=bleed"},
        {"a BleedBox past the paper is cut to it",
         [](PageBoxEntries& p) { p[PageBox::bleed].rect.left = -5; }, &none, Rule::beyondMedia,
         "bleed=0,10,590,790"},
        {"a TrimBox past the paper and the BleedBox: cut, it stays outside the BleedBox as it was",
         [](PageBoxEntries& p) { p[PageBox::trim].rect.left = -5; }, &none, Rule::beyondMedia,
         "trim=0,20,580,780"},
        {"a BleedBox past the paper and a CropBox cut to the paper: the mend breaks no new nesting",
         [](PageBoxEntries& p) {
             // Both boxes are cut to the paper, the CropBox first, so the mended BleedBox is not
             // left outside the CropBox.
             p[PageBox::bleed].rect.left = -5;
             p[PageBox::crop] = given(-5, 0, 600, 800);
         },
         &none, Rule::beyondMedia, "crop=0,0,600,800 bleed=0,10,590,790"},
        {"an empty ArtBox is removed", [](PageBoxEntries& p) { p[PageBox::art] = given(30, 30, 30, 700); },
         &none, Rule::emptyBox, "art=none"},
        {"an empty MediaBox has no mend", [](PageBoxEntries& p) { p[PageBox::media] = given(0, 0, 0, 800); },
         &none, Rule::emptyBox, ""},
        {"a TrimBox that is the MediaBox, no CropBox: no trim is known",
         [](PageBoxEntries& p) {
             // A TrimBox equal to the MediaBox with no CropBox leaves no other box to take the
             // trim from.
             p[PageBox::bleed] = RuleBox();
             p[PageBox::trim] = given(0, 0, 600, 800);
         },
         &none, Rule::trimNotSet, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PageBoxEntries page = cleanPage();
        c.change(page);
        const std::vector<host::BrokenRule> breaks = host::pageBreaks(page, *c.settings);
        // Finds the case's rule among the page's breaks; the ASSERT stops the case before mendOf
        // would be given the end iterator.
        const auto broken = std::find_if(breaks.begin(), breaks.end(),
                                         [&](const host::BrokenRule& b) { return b.rule == c.rule; });
        ASSERT_NE(broken, breaks.end()) << host::ruleInfo(c.rule).name;
        EXPECT_EQ(text(host::mendOf(*broken, page, *c.settings)), c.mend);
    }
}

} // namespace
