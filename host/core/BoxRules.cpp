// The box rules: a page's box entries read, the table of rules, and which of them a page breaks, how
// its boxes are seen turned and as a reader takes them, and the trim size the pages share. The mends
// the rules offer are in BoxMends.cpp.
#include "BoxRules.h"

#include "BoxTerms.h"
#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace host {

// True when `inner` lies inside `outer` grown by `slack` on every edge; with slack 0.5, an inner
// left of 9.6 still fits an outer left of 10.
bool within(const BoxRect& inner, const BoxRect& outer, double slack) {
    return inner.left >= outer.left - slack && inner.bottom >= outer.bottom - slack &&
           inner.right <= outer.right + slack && inner.top <= outer.top + slack;
}

// The smallest rectangle holding both, edge by edge: {0,0,10,10} and {5,-2,20,8} give
// {0,-2,20,10}.
BoxRect unionOf(const BoxRect& a, const BoxRect& b) {
    return BoxRect{std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
                   std::max(a.top, b.top)};
}

using namespace boxterms;

namespace {

// Indexed by PageBox, so the order must match the enum's: pageBoxName, pageBoxEntries and
// readerBoxes all turn an index into a box and back.
const char* const kBoxNames[kPageBoxCount] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};

// `rect` within `bounds`; without overlap, the rectangle without area on the edge of `bounds`.
BoxRect clampedTo(const BoxRect& rect, const BoxRect& bounds) {
    // Each coordinate is held to the bounds on its own axis, so a rectangle wholly left of the
    // bounds ends with left and right both at bounds.left: a line with no area.
    auto clamp = [](double v, double lo, double hi) { return std::min(std::max(v, lo), hi); };
    return {clamp(rect.left, bounds.left, bounds.right), clamp(rect.bottom, bounds.bottom, bounds.top),
            clamp(rect.right, bounds.left, bounds.right), clamp(rect.top, bounds.bottom, bounds.top)};
}

} // namespace

const char* pageBoxName(PageBox box) {
    return kBoxNames[static_cast<int>(box)];
}

// Reads the five entries through findBox. A missing entry stays a default RuleBox, and a malformed
// one keeps its problem text but no rectangle. Any other entry is normalised so that left ≤ right
// and bottom ≤ top, whatever corner order the file used.
PageBoxEntries pageBoxEntries(DocumentBackend& document, int index) {
    PageBoxEntries page;
    for (int i = 0; i < kPageBoxCount; ++i) {
        const BoxEntry entry = document.findBox(index, kBoxNames[i]);
        RuleBox& box = page.boxes[i];
        if (entry.source == BoxEntry::Source::missing)
            continue;
        // Set before the malformed check, so a malformed entry from the page tree is marked
        // inherited as well.
        box.inherited = entry.source == BoxEntry::Source::inherited;
        if (entry.malformed) {
            box.state = RuleBox::State::malformed;
            box.problem = entry.problem;
            continue;
        }
        box.state = RuleBox::State::present;
        box.rect = BoxRect{std::min(entry.x0, entry.x1), std::min(entry.y0, entry.y1),
                           std::max(entry.x0, entry.x1), std::max(entry.y0, entry.y1)};
    }
    const int rotate = document.pageRotation(index);
    // A Rotate that is not a multiple of 90 is taken as 0; others are brought into 0 to 359, so
    // -90 gives 270 and 450 gives 90.
    page.rotate = rotate % 90 != 0 ? 0 : ((rotate % 360) + 360) % 360;
    return page;
}

const RuleInfo kRuleInfo[kRuleCount] = {
    {Rule::malformedBox, "malformed-box", Severity::error, N_("box entry that is not four numbers")},
    {Rule::noMediaBox, "no-media-box", Severity::error, N_("no MediaBox (taken as US Letter)")},
    {Rule::emptyBox, "empty-box", Severity::error, N_("box without area")},
    {Rule::inheritedBox, "inherited-box", Severity::error,
     N_("TrimBox, BleedBox or ArtBox only on the page tree (not inherited, so ignored)")},
    {Rule::noTrimOrArt, "no-trim-or-art", Severity::error, N_("no TrimBox or ArtBox")},
    {Rule::trimAndArt, "trim-and-art", Severity::error, N_("both a TrimBox and an ArtBox")},
    {Rule::trimOutsideBleed, "trim-outside-bleed", Severity::error, N_("TrimBox outside the BleedBox")},
    {Rule::artOutsideBleed, "art-outside-bleed", Severity::error, N_("ArtBox outside the BleedBox")},
    {Rule::outsideCrop, "outside-crop", Severity::error,
     N_("BleedBox, TrimBox or ArtBox outside the CropBox")},
    {Rule::beyondMedia, "beyond-media", Severity::error, N_("box reaching outside the MediaBox")},
    {Rule::trimSizeDiffers, "trim-size-differs", Severity::warning, N_("trim size differs")},
    {Rule::bleedTooSmall, "bleed-too-small", Severity::error, N_("bleed too small")},
    {Rule::bleedBeyondMedia, "bleed-beyond-media", Severity::error,
     N_("no room for the bleed within the MediaBox")},
    {Rule::trimNotSet, "trim-not-set", Severity::warning, N_("trim not set (TrimBox equals MediaBox)")},
};
// Catches a rule added after trimNotSet without a row; ruleInfo searches, so the rows' order is
// not checked.
static_assert(static_cast<int>(Rule::trimNotSet) + 1 == kRuleCount, "a row for every rule");

const RuleInfo& ruleInfo(Rule rule) {
    for (const RuleInfo& info : kRuleInfo)
        if (info.rule == rule)
            return info;
    // For a rule with no row, the malformed-box row stands in, so callers always get a reference.
    return kRuleInfo[0];
}

// The rules of boxes lying inside one another, kept apart so mendOf can compare them before and
// after a mend. Each BrokenRule names the boxes at fault, then the outer box.
std::vector<BrokenRule> nestingBreaks(const PageBoxEntries& page) {
    std::vector<BrokenRule> broken;
    const bool bleed = counts(page, PageBox::bleed);
    if (bleed && counts(page, PageBox::trim) &&
        !within(page[PageBox::trim].rect, page[PageBox::bleed].rect, kSlack))
        broken.push_back({Rule::trimOutsideBleed, {PageBox::trim, PageBox::bleed}});
    if (bleed && counts(page, PageBox::art) &&
        !within(page[PageBox::art].rect, page[PageBox::bleed].rect, kSlack))
        broken.push_back({Rule::artOutsideBleed, {PageBox::art, PageBox::bleed}});
    // Every inner box outside the CropBox goes into one BrokenRule with the CropBox appended last,
    // so a page yields at most one outside-crop row; beyond-media below works the same way.
    if (counts(page, PageBox::crop)) {
        BrokenRule outside{Rule::outsideCrop, {}};
        for (PageBox box : {PageBox::bleed, PageBox::trim, PageBox::art})
            if (counts(page, box) && !within(page[box].rect, page[PageBox::crop].rect, kSlack))
                outside.boxes.push_back(box);
        if (!outside.boxes.empty()) {
            outside.boxes.push_back(PageBox::crop);
            broken.push_back(outside);
        }
    }
    if (counts(page, PageBox::media)) {
        BrokenRule beyond{Rule::beyondMedia, {}};
        for (PageBox box : {PageBox::crop, PageBox::bleed, PageBox::trim, PageBox::art})
            if (counts(page, box) && !within(page[box].rect, page[PageBox::media].rect, kSlack))
                beyond.boxes.push_back(box);
        if (!beyond.boxes.empty()) {
            beyond.boxes.push_back(PageBox::media);
            broken.push_back(beyond);
        }
    }
    return broken;
}

namespace {

// `edges` with each of left, bottom, right, top taken from the edge `quarters` places after it in that
// order (going round the rectangle): a clockwise quarter turn shows the file's bottom edge at the left.
EdgeLengths turned(const EdgeLengths& edges, int quarters) {
    // With quarters 1: left takes bottom, bottom takes right, right takes top and top takes left,
    // so {1,2,3,4} becomes {2,3,4,1}.
    const double in[4] = {edges.left, edges.bottom, edges.right, edges.top};
    double out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = in[(i + quarters) % 4];
    return EdgeLengths{out[0], out[1], out[2], out[3]};
}

// Quarter turns from any Rotate: 270 gives 3, -90 gives 3 and 450 gives 1; a value that is not a
// multiple of 90 rounds down, so 100 gives 1.
int quarterTurns(int rotate) {
    return ((rotate % 360 + 360) % 360) / 90;
}

} // namespace

// Turns back by the remaining quarters, so fileEdges(seenEdges(e, r), r) gives e again.
EdgeLengths fileEdges(const EdgeLengths& seen, int rotate) {
    return turned(seen, (4 - quarterTurns(rotate)) % 4);
}

EdgeLengths seenEdges(const EdgeLengths& file, int rotate) {
    return turned(file, quarterTurns(rotate));
}

// A break is old only when a break of the same rule was there before and named every box it names:
// outside-crop {trim, crop} is old if before held {bleed, trim, crop}, and new if before held only
// {bleed, crop}.
bool brokenBefore(const std::vector<BrokenRule>& before, const BrokenRule& broken) {
    return std::any_of(before.begin(), before.end(), [&](const BrokenRule& old) {
        return old.rule == broken.rule &&
               std::all_of(broken.boxes.begin(), broken.boxes.end(), [&](PageBox box) {
                   return std::find(old.boxes.begin(), old.boxes.end(), box) != old.boxes.end();
               });
    });
}

// The distance the BleedBox reaches past the TrimBox on each edge; this is negative where the
// TrimBox reaches further. False unless both boxes count.
bool bleedAmounts(const PageBoxEntries& page, EdgeLengths& amounts) {
    if (!counts(page, PageBox::trim) || !counts(page, PageBox::bleed))
        return false;
    const BoxRect& trim = page[PageBox::trim].rect;
    const BoxRect& bleed = page[PageBox::bleed].rect;
    amounts = EdgeLengths{trim.left - bleed.left, trim.bottom - bleed.bottom, bleed.right - trim.right,
                          bleed.top - trim.top};
    return true;
}

// Checks each rule but trim-size-differs, which needs all pages' sizes (see commonTrimSize). Rows
// come in a fixed order: the entries, which boxes the page has, the nesting, the bleed, then
// trim-not-set.
std::vector<BrokenRule> pageBreaks(const PageBoxEntries& page, const PageRuleSettings& settings) {
    std::vector<BrokenRule> broken;
    const PageBox all[] = {PageBox::media, PageBox::crop, PageBox::bleed, PageBox::trim, PageBox::art};

    // Entries that hold no rectangle, counted where the page takes them.
    BrokenRule malformed{Rule::malformedBox, {}};
    for (PageBox box : all)
        if (ownOrInheritable(page, box) && page[box].state == RuleBox::State::malformed)
            malformed.boxes.push_back(box);
    if (!malformed.boxes.empty())
        broken.push_back(malformed);
    if (!given(page, PageBox::media))
        broken.push_back({Rule::noMediaBox, {PageBox::media}});
    BrokenRule empty{Rule::emptyBox, {}};
    for (PageBox box : all)
        if (counts(page, box) && !hasArea(page[box].rect))
            empty.boxes.push_back(box);
    if (!empty.boxes.empty())
        broken.push_back(empty);

    // Which boxes the page has: the TrimBox, BleedBox and ArtBox count only as its own.
    BrokenRule inherited{Rule::inheritedBox, {}};
    for (PageBox box : {PageBox::bleed, PageBox::trim, PageBox::art})
        if (given(page, box) && page[box].inherited)
            inherited.boxes.push_back(box);
    if (!inherited.boxes.empty())
        broken.push_back(inherited);
    // ownOrInheritable, not counts, so a malformed TrimBox or ArtBox still answers whether the
    // page has one, as it does for malformed-box above.
    const bool trim = ownOrInheritable(page, PageBox::trim);
    const bool art = ownOrInheritable(page, PageBox::art);
    if (!trim && !art)
        broken.push_back({Rule::noTrimOrArt, {PageBox::trim, PageBox::art}});
    if (trim && art)
        broken.push_back({Rule::trimAndArt, {PageBox::trim, PageBox::art}});

    // The same list mendOf compares before and after a mend.
    const std::vector<BrokenRule> nesting = nestingBreaks(page);
    broken.insert(broken.end(), nesting.begin(), nesting.end());

    BoxRect media;
    const bool mediaKnown = mediaRect(page, media);
    // Without a TrimBox of its own the page has no bleed to measure: it has less than it was asked for.
    // A malformed one is named by malformed-box and measures nothing.
    if (settings.bleedAsked && !ownOrInheritable(page, PageBox::trim))
        broken.push_back({Rule::bleedTooSmall, {PageBox::trim, PageBox::bleed}});
    // The least bleed is checked edge by edge with the tolerance: asked 9 with tolerance 0.5, a
    // left bleed of 8.6 passes and one of 8.4 breaks the rule.
    if (settings.bleedAsked && counts(page, PageBox::trim)) {
        const EdgeLengths& least = settings.bleed;
        const double slack = settings.tolerance;
        EdgeLengths amounts;
        // With the TrimBox counted, this fails only where the page counts no BleedBox, so the page
        // has no bleed at all.
        if (!bleedAmounts(page, amounts))
            broken.push_back({Rule::bleedTooSmall, {PageBox::trim, PageBox::bleed}});
        else if (amounts.left < least.left - slack || amounts.bottom < least.bottom - slack ||
                 amounts.right < least.right - slack || amounts.top < least.top - slack)
            broken.push_back({Rule::bleedTooSmall, {PageBox::trim, PageBox::bleed}});
        // Whether the paper has room for the asked bleed around the TrimBox, with or without a
        // BleedBox: trim {9,9,603,783} grown by 9 gives {0,0,612,792}, which just fits a 612 by
        // 792 MediaBox.
        const BoxRect& t = page[PageBox::trim].rect;
        const BoxRect grown{t.left - least.left, t.bottom - least.bottom, t.right + least.right,
                            t.top + least.top};
        if (mediaKnown && !within(grown, media, slack))
            broken.push_back({Rule::bleedBeyondMedia, {PageBox::trim, PageBox::media}});
    }

    // Compared only with a given MediaBox, so a page that breaks no-media-box never also breaks
    // trim-not-set.
    if (counts(page, PageBox::trim) && mediaKnown && given(page, PageBox::media)) {
        const BoxRect& t = page[PageBox::trim].rect;
        const double slack = settings.tolerance;
        // With tolerance 0.5, a TrimBox {0.2,0,612,792} on a {0,0,612,792} MediaBox counts as
        // equal and breaks the rule.
        if (std::fabs(t.left - media.left) <= slack && std::fabs(t.bottom - media.bottom) <= slack &&
            std::fabs(t.right - media.right) <= slack && std::fabs(t.top - media.top) <= slack)
            broken.push_back({Rule::trimNotSet, {PageBox::trim, PageBox::media}});
    }
    return broken;
}

// The MediaBox; a CropBox cut to it, or the whole MediaBox where the page has none or the cut has
// no area; and the BleedBox, TrimBox and ArtBox cut to the MediaBox, each defaulting to that
// CropBox. False, with the box named in `malformed`, where an entry the page takes is malformed.
bool readerBoxes(const PageBoxEntries& page, BoxRect (&shown)[kPageBoxCount], std::string& malformed) {
    for (int i = 0; i < kPageBoxCount; ++i) {
        const PageBox box = static_cast<PageBox>(i);
        if (page[box].state == RuleBox::State::malformed && ownOrInheritable(page, box)) {
            malformed = pageBoxName(box);
            return false;
        }
    }
    BoxRect& media = shown[static_cast<int>(PageBox::media)];
    // Its result is unused: the loop above has already refused a malformed MediaBox the page
    // takes.
    mediaRect(page, media);
    BoxRect& crop = shown[static_cast<int>(PageBox::crop)];
    crop = media;
    if (present(page, PageBox::crop)) {
        // {-10,-10,300,300} on a {0,0,612,792} MediaBox shows as {0,0,300,300}; a CropBox wholly
        // off the paper clamps to a line and leaves the MediaBox in place.
        const BoxRect cut = clampedTo(page[PageBox::crop].rect, media);
        if (hasArea(cut))
            crop = cut;
    }
    // Cut to the MediaBox, not the CropBox, so an inner box can reach past the shown CropBox.
    for (PageBox box : {PageBox::bleed, PageBox::trim, PageBox::art})
        shown[static_cast<int>(box)] = counts(page, box) ? clampedTo(page[box].rect, media) : crop;
    return true;
}

// The TrimBox within the MediaBox, measured as seen: page.rotate is 0, 90, 180 or 270, and at 90
// or 270 the sides swap, so a 612 by 792 trim gives 792 by 612.
bool shownTrimSize(const PageBoxEntries& page, PageSize& size) {
    BoxRect media;
    if (!mediaRect(page, media) || !counts(page, PageBox::trim))
        return false;
    const BoxRect shown = intersection(page[PageBox::trim].rect, media);
    const bool turned = page.rotate == 90 || page.rotate == 270;
    size = turned ? PageSize{shown.height(), shown.width()} : PageSize{shown.width(), shown.height()};
    return true;
}

// Groups sizes equal within `tolerance` and gives the largest group as `common`, marking its
// members in `inCommon`. False, with `inCommon` empty, for no sizes.
bool commonTrimSize(const std::vector<PageSize>& sizes, double tolerance, PageSize& common,
                    std::vector<bool>& inCommon) {
    inCommon.assign(sizes.size(), false);
    if (sizes.empty())
        return false;
    // Each group is known by its first size and found by its width: a document holds few sizes, and a
    // map keeps even one of many sizes quick.
    std::vector<PageSize> groups;
    std::vector<long> members;
    std::vector<size_t> groupOf(sizes.size());
    std::multimap<double, size_t> byWidth;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PageSize& size = sizes[i];
        size_t found = groups.size();
        // Searches the groups whose first width is within tolerance and takes the earliest whose
        // height also matches, so a size near two groups joins the older one.
        for (auto it = byWidth.lower_bound(size.width - tolerance);
             it != byWidth.end() && it->first <= size.width + tolerance; ++it)
            if (std::fabs(groups[it->second].height - size.height) <= tolerance &&
                (found == groups.size() || it->second < found))
                found = it->second;
        // A size matching no group starts one, keyed by its own width. Later members never move
        // the key, so a group cannot drift: with tolerance 1, widths 100, 100.8 and 101.6 make two
        // groups.
        if (found == groups.size()) {
            groups.push_back(size);
            members.push_back(0);
            byWidth.emplace(size.width, found);
        }
        ++members[found];
        groupOf[i] = found;
    }
    // Strictly greater, so on a tie the group met first wins: sizes A, B, B, A give A.
    size_t most = 0;
    for (size_t g = 1; g < groups.size(); ++g)
        if (members[g] > members[most])
            most = g;
    common = groups[most];
    for (size_t i = 0; i < sizes.size(); ++i)
        inCommon[i] = groupOf[i] == most;
    return true;
}

// `size` is `common` turned a quarter when each side matches the other's opposite side within
// tolerance: 792 by 612 against 612 by 792 is turned.
bool turnedSize(const PageSize& size, const PageSize& common, double tolerance) {
    return std::fabs(size.width - common.height) <= tolerance &&
           std::fabs(size.height - common.width) <= tolerance;
}

} // namespace host
