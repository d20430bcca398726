// The rules prepress work holds a page's boxes to, as pure functions over the rectangles a page's
// entries give: which boxes a page must have, how they nest, how much bleed they leave, and whether
// the pages of a document share one trim size. `kalvet-host check` reports them; a command that sets
// boxes asks nestingBreaks() before it writes, so that it never leaves a page that breaks nesting.
//
// The rules, by their stable machine names (used in JSON and by scripts):
//   errors
//     malformed-box       a box entry of the page that is not an array of four numbers
//     no-media-box        the page has no MediaBox, its own or inherited (a reader takes US Letter)
//     empty-box           a box without area (no width or no height)
//     inherited-box       a TrimBox, BleedBox or ArtBox only on a page-tree node: PDF does not inherit
//                         them, so readers ignore it
//     no-trim-or-art      neither a TrimBox nor an ArtBox of the page's own (PDF/X wants one, the
//                         TrimBox preferably)
//     trim-and-art        both a TrimBox and an ArtBox of its own (PDF/X wants one, not both)
//     trim-outside-bleed  the TrimBox reaches outside the BleedBox
//     art-outside-bleed   the ArtBox reaches outside the BleedBox
//     outside-crop        the BleedBox, TrimBox or ArtBox reaches outside the CropBox
//     beyond-media        the CropBox, BleedBox, TrimBox or ArtBox reaches outside the MediaBox
//     bleed-too-small     (asked for a bleed) less than that between the TrimBox and the BleedBox on
//                         some edge, or no BleedBox at all, or no TrimBox of the page's own to measure
//                         it from
//     bleed-beyond-media  (asked for a bleed) the TrimBox grown by that bleed reaches outside the
//                         MediaBox: the paper has no room for the bleed asked for
//   warnings
//     trim-size-differs   the page's trim size, as the page is seen, is not the one most pages have (a
//                         brochure with an A5 insert is not broken)
//     trim-not-set        the TrimBox is the MediaBox: the page was given no real trim
//
// Nesting compares the entries as the file holds them (normalised), before a reader cuts them to the
// MediaBox, so that a box reaching past its paper is named rather than silently cut. A box only counts
// where it is given: a missing BleedBox or CropBox breaks no nesting. Differences below a thousandth of
// a point, the rounding of the program that wrote the numbers, do not count; the trim size, the bleed
// and "trim not set" allow the tolerance the caller gives.
#pragma once

#include "DocumentBackend.h"

#include <string>
#include <vector>

namespace host {

// The five page boxes, from the outside in.
enum class PageBox { media, crop, bleed, trim, art };
constexpr int kPageBoxCount = 5;
// "MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox".
const char* pageBoxName(PageBox box);

// A rectangle in PDF user space, in points: left <= right, bottom <= top.
struct BoxRect {
    double left = 0, bottom = 0, right = 0, top = 0;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// Whether `inner` lies within `outer`, each edge allowed `slack` past it.
bool within(const BoxRect& inner, const BoxRect& outer, double slack);
// The smallest rectangle holding both.
BoxRect unionOf(const BoxRect& a, const BoxRect& b);

// One box entry of a page as the rules see it.
struct RuleBox {
    enum class State { missing, present, malformed };
    State state = State::missing;
    // The entry sits on a page-tree node above the page, not on the page.
    bool inherited = false;
    BoxRect rect;        // normalised, when present
    std::string problem; // why, when malformed
};

// A page's box entries: each the page's own, or inherited from the page tree (counted for the MediaBox
// and the CropBox, which PDF inherits; flagged for the others, which it does not).
struct PageBoxEntries {
    RuleBox boxes[kPageBoxCount];
    int rotate = 0; // /Rotate: 0, 90, 180 or 270
    const RuleBox& operator[](PageBox box) const { return boxes[static_cast<int>(box)]; }
    RuleBox& operator[](PageBox box) { return boxes[static_cast<int>(box)]; }
};

// Reads page `index`'s entries from `document`. Raises as the store does for a page it cannot read.
PageBoxEntries pageBoxEntries(DocumentBackend& document, int index);

enum class Rule {
    malformedBox,
    noMediaBox,
    emptyBox,
    inheritedBox,
    noTrimOrArt,
    trimAndArt,
    trimOutsideBleed,
    artOutsideBleed,
    outsideCrop,
    beyondMedia,
    trimSizeDiffers,
    bleedTooSmall,
    bleedBeyondMedia,
    trimNotSet,
};

enum class Severity { error, warning };

struct RuleInfo {
    Rule rule;
    const char* name; // the stable machine name, "no-trim-or-art"
    Severity severity;
    const char* title; // for people, English, marked for translation: translate it where it is shown
};
// Every rule, in the order a report lists them.
constexpr int kRuleCount = 14;
extern const RuleInfo kRuleInfo[kRuleCount];
const RuleInfo& ruleInfo(Rule rule);

// A rule a page breaks, with the boxes it involves.
struct BrokenRule {
    Rule rule;
    std::vector<PageBox> boxes;
};

// Lengths for the four edges of a box, in points.
struct EdgeLengths {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// Edges as a page turned by `rotate` (a multiple of 90 degrees, clockwise, as /Rotate turns it) is seen,
// given for the edges of the file's rectangle, and back: on a page turned by 90 degrees the file's left
// edge is seen at the top, its bottom at the left.
EdgeLengths fileEdges(const EdgeLengths& seen, int rotate);
EdgeLengths seenEdges(const EdgeLengths& file, int rotate);

// What the rules of one page ask for beyond the page itself.
struct PageRuleSettings {
    double tolerance = 1; // points: what sizes and bleeds may fall short by
    bool bleedAsked = false;
    EdgeLengths bleed; // the least bleed on each edge, when asked
};

// The nesting rules alone: trim-outside-bleed, art-outside-bleed, outside-crop and beyond-media, for
// every box the page gives (malformed and missing boxes take no part). Empty when the boxes nest: each
// of the TrimBox and the ArtBox within the BleedBox, each of the BleedBox, the TrimBox and the ArtBox
// within the CropBox, and every box within the MediaBox. This is what a command that sets boxes asks
// before it writes a page's boxes.
std::vector<BrokenRule> nestingBreaks(const PageBoxEntries& page);

// Whether `broken` is among `before` (what a page broke before a change): the same rule, its boxes all
// among those it named then. A change that only ends part of what a page broke is not blamed for the rest.
bool brokenBefore(const std::vector<BrokenRule>& before, const BrokenRule& broken);

// Every rule of one page, nesting included, in the order of kRuleInfo; not trim-size-differs, which
// compares pages with each other (commonTrimSize).
std::vector<BrokenRule> pageBreaks(const PageBoxEntries& page, const PageRuleSettings& settings);

// The bleed between the TrimBox and the BleedBox on each edge, in points (negative where the TrimBox
// reaches outside); false when the page lacks either box.
bool bleedAmounts(const PageBoxEntries& page, EdgeLengths& amounts);

// The page's boxes as a reader takes them, indexed by PageBox: the MediaBox (US Letter without one, and
// for one without area, as readers take it); the CropBox within it (the MediaBox without one, or when
// they do not meet); the BleedBox, TrimBox and ArtBox of the page's own within the MediaBox, else the
// CropBox. False, naming the box in `malformed`, when an entry that counts is malformed.
bool readerBoxes(const PageBoxEntries& page, BoxRect (&shown)[kPageBoxCount], std::string& malformed);

// The trim size of a page as it is seen: its own TrimBox as a reader takes it (the entry within the
// MediaBox), width and height swapped for a page turned by 90 or 270 degrees. False when the page has
// no TrimBox of its own, or a malformed one (or a malformed MediaBox): such a page has no trim size, and
// a reader's stand-in (the CropBox, the MediaBox) is not taken for one.
struct PageSize {
    double width = 0, height = 0;
};
bool shownTrimSize(const PageBoxEntries& page, PageSize& size);

// The trim size most of `sizes` share within `tolerance`, each page's size compared with the first size
// of each group; among groups of as many pages, the one met first. `group` receives, for each entry,
// whether it belongs to that size. False for no sizes at all.
bool commonTrimSize(const std::vector<PageSize>& sizes, double tolerance, PageSize& common,
                    std::vector<bool>& inCommon);

// Whether `size` is `common` turned by a quarter (width and height swapped, within `tolerance`).
bool turnedSize(const PageSize& size, const PageSize& common, double tolerance);

// One box setting of `kalvet-host set` (BOX=VALUE) that a mend is made of.
struct MendStep {
    enum class Kind { none, otherBox, margin, rectangle };
    PageBox box = PageBox::trim;
    Kind kind = Kind::none;
    PageBox from = PageBox::media; // otherBox, margin: the box it starts from
    // margin: how far each edge (left bottom right top) lies outside `from`; rectangle: left bottom right
    // top. In points.
    EdgeLengths numbers;
};

// The box settings that mend `broken` on `page`, in the order `set` takes them; empty where no setting
// is known to mend it (a size that differs, a trim the file does not say, a bleed the paper has no room
// for). A mend is offered only where `set` carries it out without growing the MediaBox, and the page
// then no longer breaks the rule and breaks no nesting it did not break before:
//   malformed-box, empty-box   the entry removed (BOX=none); none for the MediaBox
//   no-media-box               media=0,0,612,792pt, the US Letter readers take
//   inherited-box              the page given its own copy of the node's entry (four numbers)
//   no-trim-or-art             a copy of the page tree's TrimBox; else trim=crop where the CropBox is
//                              smaller than the paper, else trim=media; none where the BleedBox does
//                              not hold that
//   trim-and-art               art=none
//   trim-outside-bleed         bleed=trim+MARGINS: the bleed the page has, none where the TrimBox
//   art-outside-bleed          reaches out, at least that asked for (art=none where a TrimBox is there)
//   outside-crop               crop=bleed where the BleedBox holds the TrimBox and ArtBox, else
//                              crop=media
//   beyond-media               each box cut to the MediaBox, as readers take it (four numbers)
//   bleed-too-small            bleed=trim+MARGINS (with no TrimBox, the trim first), where the paper has
//                              room for it (a mend never grows the MediaBox)
//   trim-not-set               trim=crop where the CropBox is smaller than the paper
std::vector<MendStep> mendOf(const BrokenRule& broken, const PageBoxEntries& page,
                             const PageRuleSettings& settings);

} // namespace host
