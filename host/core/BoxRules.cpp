#include "BoxRules.h"

#include "Translation.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace host {

bool within(const BoxRect& inner, const BoxRect& outer, double slack) {
    return inner.left >= outer.left - slack && inner.bottom >= outer.bottom - slack &&
           inner.right <= outer.right + slack && inner.top <= outer.top + slack;
}

BoxRect unionOf(const BoxRect& a, const BoxRect& b) {
    return BoxRect{std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
                   std::max(a.top, b.top)};
}

namespace {

// What nesting forgives: the rounding of the program that wrote the numbers.
constexpr double kSlack = 0.001;

const char* const kBoxNames[kPageBoxCount] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};

bool present(const PageBoxEntries& page, PageBox box) {
    return page[box].state == RuleBox::State::present;
}

// Given on the page (own, or inherited for the MediaBox and the CropBox), well-formed or not.
bool given(const PageBoxEntries& page, PageBox box) {
    return page[box].state != RuleBox::State::missing;
}

bool ownOrInheritable(const PageBoxEntries& page, PageBox box) {
    const bool inheritable = box == PageBox::media || box == PageBox::crop;
    return given(page, box) && (inheritable || !page[box].inherited);
}

// The page's box as a rule takes it: given by an entry that counts, and well-formed.
bool counts(const PageBoxEntries& page, PageBox box) {
    return ownOrInheritable(page, box) && present(page, box);
}

BoxRect letter() {
    return BoxRect{0, 0, 612, 792};
}

// The MediaBox as a reader takes it: the entry, or US Letter without one or for one without area.
bool mediaRect(const PageBoxEntries& page, BoxRect& rect) {
    if (!given(page, PageBox::media)) {
        rect = letter();
        return true;
    }
    if (!present(page, PageBox::media))
        return false;
    const BoxRect& entry = page[PageBox::media].rect;
    rect = entry.width() > 0 && entry.height() > 0 ? entry : letter();
    return true;
}

BoxRect intersection(const BoxRect& a, const BoxRect& b) {
    BoxRect cut{std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
                std::min(a.top, b.top)};
    cut.right = std::max(cut.right, cut.left);
    cut.top = std::max(cut.top, cut.bottom);
    return cut;
}

bool hasArea(const BoxRect& rect) {
    return rect.width() > 0 && rect.height() > 0;
}

// `rect` within `bounds`; without overlap, the rectangle without area on the edge of `bounds`.
BoxRect clampedTo(const BoxRect& rect, const BoxRect& bounds) {
    auto clamp = [](double v, double lo, double hi) { return std::min(std::max(v, lo), hi); };
    return {clamp(rect.left, bounds.left, bounds.right), clamp(rect.bottom, bounds.bottom, bounds.top),
            clamp(rect.right, bounds.left, bounds.right), clamp(rect.top, bounds.bottom, bounds.top)};
}

} // namespace

const char* pageBoxName(PageBox box) {
    return kBoxNames[static_cast<int>(box)];
}

PageBoxEntries pageBoxEntries(DocumentBackend& document, int index) {
    PageBoxEntries page;
    for (int i = 0; i < kPageBoxCount; ++i) {
        const BoxEntry entry = document.findBox(index, kBoxNames[i]);
        RuleBox& box = page.boxes[i];
        if (entry.source == BoxEntry::Source::missing)
            continue;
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
static_assert(static_cast<int>(Rule::trimNotSet) + 1 == kRuleCount, "a row for every rule");

const RuleInfo& ruleInfo(Rule rule) {
    for (const RuleInfo& info : kRuleInfo)
        if (info.rule == rule)
            return info;
    return kRuleInfo[0];
}

std::vector<BrokenRule> nestingBreaks(const PageBoxEntries& page) {
    std::vector<BrokenRule> broken;
    const bool bleed = counts(page, PageBox::bleed);
    if (bleed && counts(page, PageBox::trim) &&
        !within(page[PageBox::trim].rect, page[PageBox::bleed].rect, kSlack))
        broken.push_back({Rule::trimOutsideBleed, {PageBox::trim, PageBox::bleed}});
    if (bleed && counts(page, PageBox::art) &&
        !within(page[PageBox::art].rect, page[PageBox::bleed].rect, kSlack))
        broken.push_back({Rule::artOutsideBleed, {PageBox::art, PageBox::bleed}});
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
    const double in[4] = {edges.left, edges.bottom, edges.right, edges.top};
    double out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = in[(i + quarters) % 4];
    return EdgeLengths{out[0], out[1], out[2], out[3]};
}

int quarterTurns(int rotate) {
    return ((rotate % 360 + 360) % 360) / 90;
}

} // namespace

EdgeLengths fileEdges(const EdgeLengths& seen, int rotate) {
    return turned(seen, (4 - quarterTurns(rotate)) % 4);
}

EdgeLengths seenEdges(const EdgeLengths& file, int rotate) {
    return turned(file, quarterTurns(rotate));
}

bool brokenBefore(const std::vector<BrokenRule>& before, const BrokenRule& broken) {
    return std::any_of(before.begin(), before.end(), [&](const BrokenRule& old) {
        return old.rule == broken.rule &&
               std::all_of(broken.boxes.begin(), broken.boxes.end(), [&](PageBox box) {
                   return std::find(old.boxes.begin(), old.boxes.end(), box) != old.boxes.end();
               });
    });
}

bool bleedAmounts(const PageBoxEntries& page, EdgeLengths& amounts) {
    if (!counts(page, PageBox::trim) || !counts(page, PageBox::bleed))
        return false;
    const BoxRect& trim = page[PageBox::trim].rect;
    const BoxRect& bleed = page[PageBox::bleed].rect;
    amounts = EdgeLengths{trim.left - bleed.left, trim.bottom - bleed.bottom, bleed.right - trim.right,
                          bleed.top - trim.top};
    return true;
}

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
    const bool trim = ownOrInheritable(page, PageBox::trim);
    const bool art = ownOrInheritable(page, PageBox::art);
    if (!trim && !art)
        broken.push_back({Rule::noTrimOrArt, {PageBox::trim, PageBox::art}});
    if (trim && art)
        broken.push_back({Rule::trimAndArt, {PageBox::trim, PageBox::art}});

    const std::vector<BrokenRule> nesting = nestingBreaks(page);
    broken.insert(broken.end(), nesting.begin(), nesting.end());

    BoxRect media;
    const bool mediaKnown = mediaRect(page, media);
    // Without a TrimBox of its own the page has no bleed to measure: it has less than it was asked for.
    // A malformed one is named by malformed-box and measures nothing.
    if (settings.bleedAsked && !ownOrInheritable(page, PageBox::trim))
        broken.push_back({Rule::bleedTooSmall, {PageBox::trim, PageBox::bleed}});
    if (settings.bleedAsked && counts(page, PageBox::trim)) {
        const EdgeLengths& least = settings.bleed;
        const double slack = settings.tolerance;
        EdgeLengths amounts;
        if (!bleedAmounts(page, amounts))
            broken.push_back({Rule::bleedTooSmall, {PageBox::trim, PageBox::bleed}});
        else if (amounts.left < least.left - slack || amounts.bottom < least.bottom - slack ||
                 amounts.right < least.right - slack || amounts.top < least.top - slack)
            broken.push_back({Rule::bleedTooSmall, {PageBox::trim, PageBox::bleed}});
        const BoxRect& t = page[PageBox::trim].rect;
        const BoxRect grown{t.left - least.left, t.bottom - least.bottom, t.right + least.right,
                            t.top + least.top};
        if (mediaKnown && !within(grown, media, slack))
            broken.push_back({Rule::bleedBeyondMedia, {PageBox::trim, PageBox::media}});
    }

    if (counts(page, PageBox::trim) && mediaKnown && given(page, PageBox::media)) {
        const BoxRect& t = page[PageBox::trim].rect;
        const double slack = settings.tolerance;
        if (std::fabs(t.left - media.left) <= slack && std::fabs(t.bottom - media.bottom) <= slack &&
            std::fabs(t.right - media.right) <= slack && std::fabs(t.top - media.top) <= slack)
            broken.push_back({Rule::trimNotSet, {PageBox::trim, PageBox::media}});
    }
    return broken;
}

bool readerBoxes(const PageBoxEntries& page, BoxRect (&shown)[kPageBoxCount], std::string& malformed) {
    for (int i = 0; i < kPageBoxCount; ++i) {
        const PageBox box = static_cast<PageBox>(i);
        if (page[box].state == RuleBox::State::malformed && ownOrInheritable(page, box)) {
            malformed = pageBoxName(box);
            return false;
        }
    }
    BoxRect& media = shown[static_cast<int>(PageBox::media)];
    mediaRect(page, media);
    BoxRect& crop = shown[static_cast<int>(PageBox::crop)];
    crop = media;
    if (present(page, PageBox::crop)) {
        const BoxRect cut = clampedTo(page[PageBox::crop].rect, media);
        if (hasArea(cut))
            crop = cut;
    }
    for (PageBox box : {PageBox::bleed, PageBox::trim, PageBox::art})
        shown[static_cast<int>(box)] = counts(page, box) ? clampedTo(page[box].rect, media) : crop;
    return true;
}

bool shownTrimSize(const PageBoxEntries& page, PageSize& size) {
    BoxRect media;
    if (!mediaRect(page, media) || !counts(page, PageBox::trim))
        return false;
    const BoxRect shown = intersection(page[PageBox::trim].rect, media);
    const bool turned = page.rotate == 90 || page.rotate == 270;
    size = turned ? PageSize{shown.height(), shown.width()} : PageSize{shown.width(), shown.height()};
    return true;
}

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
        for (auto it = byWidth.lower_bound(size.width - tolerance);
             it != byWidth.end() && it->first <= size.width + tolerance; ++it)
            if (std::fabs(groups[it->second].height - size.height) <= tolerance &&
                (found == groups.size() || it->second < found))
                found = it->second;
        if (found == groups.size()) {
            groups.push_back(size);
            members.push_back(0);
            byWidth.emplace(size.width, found);
        }
        ++members[found];
        groupOf[i] = found;
    }
    size_t most = 0;
    for (size_t g = 1; g < groups.size(); ++g)
        if (members[g] > members[most])
            most = g;
    common = groups[most];
    for (size_t i = 0; i < sizes.size(); ++i)
        inCommon[i] = groupOf[i] == most;
    return true;
}

bool turnedSize(const PageSize& size, const PageSize& common, double tolerance) {
    return std::fabs(size.width - common.height) <= tolerance &&
           std::fabs(size.height - common.width) <= tolerance;
}

namespace {

// `page` after `steps`, as `set` leaves it: a box set beyond the CropBox the page has grows it to hold
// the box. False where `set` would refuse a step, or would grow the MediaBox.
bool afterMend(const PageBoxEntries& page, const std::vector<MendStep>& steps, PageBoxEntries& result) {
    result = page;
    for (const MendStep& step : steps) {
        RuleBox& target = result[step.box];
        if (step.kind == MendStep::Kind::none) {
            if (step.box == PageBox::media)
                return false;
            if (!target.inherited)
                target = RuleBox{};
            continue;
        }
        BoxRect shown[kPageBoxCount];
        if (std::string malformed; !readerBoxes(result, shown, malformed))
            return false;
        const BoxRect& from = shown[static_cast<int>(step.from)];
        const EdgeLengths& n = step.numbers;
        BoxRect rect;
        switch (step.kind) {
        case MendStep::Kind::otherBox:
            rect = from;
            break;
        case MendStep::Kind::margin:
            rect =
                BoxRect{from.left - n.left, from.bottom - n.bottom, from.right + n.right, from.top + n.top};
            break;
        default:
            rect = BoxRect{n.left, n.bottom, n.right, n.top};
            break;
        }
        if (!hasArea(rect))
            return false;
        target = RuleBox{RuleBox::State::present, false, rect, {}};
        if (step.box == PageBox::media)
            continue;
        // `set` would grow the paper to hold it: a mend takes no paper the page does not have.
        if (!within(rect, shown[static_cast<int>(PageBox::media)], kSlack))
            return false;
        RuleBox& crop = result[PageBox::crop];
        if (step.box != PageBox::crop && crop.state == RuleBox::State::present && !within(rect, crop.rect, 0))
            crop = RuleBox{RuleBox::State::present, false, unionOf(crop.rect, rect), {}};
    }
    return true;
}

bool sameRect(const BoxRect& a, const BoxRect& b, double slack) {
    return std::fabs(a.left - b.left) <= slack && std::fabs(a.bottom - b.bottom) <= slack &&
           std::fabs(a.right - b.right) <= slack && std::fabs(a.top - b.top) <= slack;
}

MendStep removal(PageBox box) {
    return MendStep{box, MendStep::Kind::none, PageBox::media, {}};
}

MendStep copyOf(PageBox box, PageBox from) {
    return MendStep{box, MendStep::Kind::otherBox, from, {}};
}

MendStep rectangle(PageBox box, const BoxRect& rect) {
    return MendStep{box, MendStep::Kind::rectangle, PageBox::media,
                    EdgeLengths{rect.left, rect.bottom, rect.right, rect.top}};
}

// A TrimBox for a page without one of its own: a copy of the one on the page tree; else the CropBox
// where it is smaller than the paper, else the MediaBox, either only where the BleedBox holds it. `rect`
// receives the box it gives.
bool trimStep(const PageBoxEntries& page, const PageRuleSettings& settings, MendStep& step, BoxRect& rect) {
    BoxRect shown[kPageBoxCount];
    if (std::string malformed; !readerBoxes(page, shown, malformed))
        return false;
    const BoxRect& media = shown[static_cast<int>(PageBox::media)];
    const BoxRect& crop = shown[static_cast<int>(PageBox::crop)];
    const bool cropped = counts(page, PageBox::crop) && !sameRect(crop, media, settings.tolerance);
    step = copyOf(PageBox::trim, cropped ? PageBox::crop : PageBox::media);
    rect = cropped ? crop : media;
    // One the page tree gives, which PDF does not inherit, is the one the file meant.
    if (present(page, PageBox::trim) && page[PageBox::trim].inherited) {
        rect = page[PageBox::trim].rect;
        step = rectangle(PageBox::trim, rect);
        return true;
    }
    // The trim lies within the bleed: a box the BleedBox does not hold is no guess at it.
    return !counts(page, PageBox::bleed) || within(rect, page[PageBox::bleed].rect, kSlack);
}

// The BleedBox as the TrimBox (`trim`) grown by the bleed the page has on each edge (none where the
// TrimBox reaches out, or without a BleedBox) and at least that asked for.
MendStep bleedStep(const PageBoxEntries& page, const PageRuleSettings& settings, PageBox from) {
    EdgeLengths margin;
    if (counts(page, PageBox::bleed) && counts(page, from)) {
        const BoxRect& inner = page[from].rect;
        const BoxRect& bleed = page[PageBox::bleed].rect;
        margin =
            EdgeLengths{std::max(0.0, inner.left - bleed.left), std::max(0.0, inner.bottom - bleed.bottom),
                        std::max(0.0, bleed.right - inner.right), std::max(0.0, bleed.top - inner.top)};
    }
    if (settings.bleedAsked) {
        margin.left = std::max(margin.left, settings.bleed.left);
        margin.bottom = std::max(margin.bottom, settings.bleed.bottom);
        margin.right = std::max(margin.right, settings.bleed.right);
        margin.top = std::max(margin.top, settings.bleed.top);
    }
    return MendStep{PageBox::bleed, MendStep::Kind::margin, from, margin};
}

// The steps the rule suggests, before they are tried.
std::vector<MendStep> proposedMend(const BrokenRule& broken, const PageBoxEntries& page,
                                   const PageRuleSettings& settings) {
    std::vector<MendStep> steps;
    BoxRect media;
    const bool mediaKnown = mediaRect(page, media);
    switch (broken.rule) {
    case Rule::malformedBox:
    case Rule::emptyBox:
        for (PageBox box : broken.boxes) {
            if (box == PageBox::media)
                return {};
            steps.push_back(removal(box));
        }
        break;
    case Rule::noMediaBox:
        steps.push_back(rectangle(PageBox::media, letter()));
        break;
    case Rule::inheritedBox:
        for (PageBox box : broken.boxes) {
            if (!present(page, box))
                return {};
            steps.push_back(rectangle(box, page[box].rect));
        }
        break;
    case Rule::noTrimOrArt: {
        MendStep step;
        BoxRect rect;
        if (trimStep(page, settings, step, rect))
            steps.push_back(step);
        break;
    }
    case Rule::trimAndArt:
        steps.push_back(removal(PageBox::art));
        break;
    case Rule::trimOutsideBleed:
        steps.push_back(bleedStep(page, settings, PageBox::trim));
        break;
    case Rule::artOutsideBleed:
        steps.push_back(counts(page, PageBox::trim) ? removal(PageBox::art)
                                                    : bleedStep(page, settings, PageBox::art));
        break;
    case Rule::outsideCrop: {
        const bool bleedHolds = counts(page, PageBox::bleed) && mediaKnown &&
                                within(page[PageBox::bleed].rect, media, kSlack) &&
                                (!counts(page, PageBox::trim) ||
                                 within(page[PageBox::trim].rect, page[PageBox::bleed].rect, kSlack)) &&
                                (!counts(page, PageBox::art) ||
                                 within(page[PageBox::art].rect, page[PageBox::bleed].rect, kSlack));
        steps.push_back(copyOf(PageBox::crop, bleedHolds ? PageBox::bleed : PageBox::media));
        break;
    }
    case Rule::beyondMedia:
        if (!mediaKnown)
            return {};
        for (PageBox box : broken.boxes)
            if (box != PageBox::media)
                steps.push_back(rectangle(box, intersection(page[box].rect, media)));
        break;
    case Rule::bleedTooSmall: {
        BoxRect trim;
        if (counts(page, PageBox::trim)) {
            trim = page[PageBox::trim].rect;
        } else {
            MendStep step;
            if (!trimStep(page, settings, step, trim))
                return {};
            steps.push_back(step);
        }
        const MendStep bleed = bleedStep(page, settings, PageBox::trim);
        const EdgeLengths& m = bleed.numbers;
        // Where the paper has no room for the bleed, only the artwork can give it.
        const BoxRect grown{trim.left - m.left, trim.bottom - m.bottom, trim.right + m.right,
                            trim.top + m.top};
        if (!mediaKnown || !within(grown, media, kSlack))
            return {};
        steps.push_back(bleed);
        break;
    }
    case Rule::trimNotSet: {
        BoxRect shown[kPageBoxCount];
        std::string malformed;
        if (counts(page, PageBox::crop) && readerBoxes(page, shown, malformed) &&
            !sameRect(shown[static_cast<int>(PageBox::crop)], media, settings.tolerance))
            steps.push_back(copyOf(PageBox::trim, PageBox::crop));
        break;
    }
    case Rule::trimSizeDiffers:
    case Rule::bleedBeyondMedia:
        break;
    }
    return steps;
}

} // namespace

std::vector<MendStep> mendOf(const BrokenRule& broken, const PageBoxEntries& page,
                             const PageRuleSettings& settings) {
    const std::vector<MendStep> steps = proposedMend(broken, page, settings);
    if (steps.empty())
        return {};
    // Offered only where `set` carries it out and the rule no longer holds the page: no nesting broken
    // that was not broken before.
    PageBoxEntries result;
    if (!afterMend(page, steps, result))
        return {};
    const std::vector<BrokenRule> before = nestingBreaks(page);
    for (const BrokenRule& after : nestingBreaks(result))
        if (!brokenBefore(before, after))
            return {};
    for (const BrokenRule& after : pageBreaks(result, settings))
        if (after.rule == broken.rule)
            return {};
    return steps;
}

} // namespace host
