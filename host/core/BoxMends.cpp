// The mends the box rules offer: the box settings of `kalvet-host set` that end what a page breaks,
// each tried on the page as `set` would leave it before it is offered.
#include "host/core/BoxRules.h"

#include "host/core/BoxTerms.h"

#include <algorithm>
#include <cmath>

namespace host {

using namespace boxterms;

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

// outside-crop: the CropBox as the BleedBox where that holds the TrimBox and the ArtBox, within the
// paper; else as the MediaBox.
MendStep cropStep(const PageBoxEntries& page, bool mediaKnown, const BoxRect& media) {
    const bool bleedHolds =
        counts(page, PageBox::bleed) && mediaKnown && within(page[PageBox::bleed].rect, media, kSlack) &&
        (!counts(page, PageBox::trim) ||
         within(page[PageBox::trim].rect, page[PageBox::bleed].rect, kSlack)) &&
        (!counts(page, PageBox::art) || within(page[PageBox::art].rect, page[PageBox::bleed].rect, kSlack));
    return copyOf(PageBox::crop, bleedHolds ? PageBox::bleed : PageBox::media);
}

// bleed-too-small: the BleedBox grown from the TrimBox (with no TrimBox, the trim first), where the paper
// has room for it; false where it has none.
bool bleedSteps(const PageBoxEntries& page, const PageRuleSettings& settings, bool mediaKnown,
                const BoxRect& media, std::vector<MendStep>& steps) {
    BoxRect trim;
    if (counts(page, PageBox::trim)) {
        trim = page[PageBox::trim].rect;
    } else {
        MendStep step;
        if (!trimStep(page, settings, step, trim))
            return false;
        steps.push_back(step);
    }
    const MendStep bleed = bleedStep(page, settings, PageBox::trim);
    const EdgeLengths& m = bleed.numbers;
    // Where the paper has no room for the bleed, only the artwork can give it.
    const BoxRect grown{trim.left - m.left, trim.bottom - m.bottom, trim.right + m.right, trim.top + m.top};
    if (!mediaKnown || !within(grown, media, kSlack))
        return false;
    steps.push_back(bleed);
    return true;
}

// trim-not-set: the TrimBox as the CropBox, where that is smaller than the paper.
void trimFromCrop(const PageBoxEntries& page, const PageRuleSettings& settings, const BoxRect& media,
                  std::vector<MendStep>& steps) {
    BoxRect shown[kPageBoxCount];
    std::string malformed;
    if (counts(page, PageBox::crop) && readerBoxes(page, shown, malformed) &&
        !sameRect(shown[static_cast<int>(PageBox::crop)], media, settings.tolerance))
        steps.push_back(copyOf(PageBox::trim, PageBox::crop));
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
    case Rule::outsideCrop:
        steps.push_back(cropStep(page, mediaKnown, media));
        break;
    case Rule::beyondMedia:
        if (!mediaKnown)
            return {};
        for (PageBox box : broken.boxes)
            if (box != PageBox::media)
                steps.push_back(rectangle(box, intersection(page[box].rect, media)));
        break;
    case Rule::bleedTooSmall:
        if (!bleedSteps(page, settings, mediaKnown, media, steps))
            return {};
        break;
    case Rule::trimNotSet:
        trimFromCrop(page, settings, media, steps);
        break;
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
