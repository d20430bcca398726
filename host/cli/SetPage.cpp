#include "SetFile.h"

#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"

#include <cmath>

namespace cli::setting {

using host::BoxRect;
using host::formatted;
using host::PageBox;
using host::PageBoxEntries;
using host::RuleBox;
using host::translated;
using host::unionOf;

namespace {

// Whether `inner` lies within `outer`, forgiving what 16.16 fixed point rounds away.
bool within(const BoxRect& inner, const BoxRect& outer) {
    return host::within(inner, outer, 1.0 / 65536);
}

// Whether the page holds a well-formed TrimBox of its own, which a reader takes as its finished size.
bool ownTrimBox(const PageBoxEntries& page) {
    return page[PageBox::trim].state == RuleBox::State::present && !page[PageBox::trim].inherited;
}

} // namespace

bool sameEntry(const RuleBox& a, const RuleBox& b) {
    if (a.state != b.state || a.inherited != b.inherited)
        return false;
    if (a.state != RuleBox::State::present)
        return true;
    constexpr double rounding = 0.001;
    return std::abs(a.rect.left - b.rect.left) < rounding &&
           std::abs(a.rect.bottom - b.rect.bottom) < rounding &&
           std::abs(a.rect.right - b.rect.right) < rounding && std::abs(a.rect.top - b.rect.top) < rounding;
}

bool setPage(const PageBoxEntries& page, const std::vector<BoxSetting>& settings, bool force, int index,
             PageBoxEntries& result, bool (&grew)[kBoxes], bool& trimKept, std::string& error) {
    result = page;
    trimKept = false;
    bool setHere[kBoxes] = {false, false, false, false, false};
    for (const BoxSetting& setting : settings) {
        RuleBox& target = result[setting.box];
        setHere[at(setting.box)] = true;
        if (setting.kind == BoxSetting::Kind::none) {
            // Only the page's own entry goes; one on the page tree stays where it is.
            if (!target.inherited)
                target = RuleBox{};
            continue;
        }
        BoxRect shown[kBoxes];
        std::string malformed;
        if (!host::readerBoxes(result, shown, malformed)) {
            error = formatted(translated("{1}: its {2} is malformed; set it first (media=...)"),
                              {host::pageLabel(index), malformed});
            return false;
        }
        BoxRect rect;
        if (!settingRect(setting, shown, page.rotate, rect, error)) {
            error = host::pageLabel(index) + ": " + error;
            return false;
        }
        target = RuleBox{RuleBox::State::present, false, rect, {}};
        if (setting.box == PageBox::media)
            continue;
        // The paper grows to hold a box set beyond it, and so does a CropBox the page has.
        if (!within(rect, shown[at(PageBox::media)])) {
            result[PageBox::media] =
                RuleBox{RuleBox::State::present, false, unionOf(shown[at(PageBox::media)], rect), {}};
            grew[at(PageBox::media)] = true;
        }
        RuleBox& crop = result[PageBox::crop];
        if (setting.box != PageBox::crop && crop.state == RuleBox::State::present &&
            !within(rect, crop.rect)) {
            crop = RuleBox{RuleBox::State::present, false, unionOf(crop.rect, rect), {}};
            grew[at(PageBox::crop)] = true;
        }
    }
    // The finished size moves only when the user names the TrimBox: a page without one of its own,
    // whose CropBox or MediaBox (which a reader takes in its place) the settings changed, keeps the
    // TrimBox a reader took before, now as an entry of its own.
    if (!setHere[at(PageBox::trim)] && !ownTrimBox(page)) {
        BoxRect before[kBoxes], after[kBoxes];
        std::string malformed;
        const BoxRect& trimBefore = before[at(PageBox::trim)];
        const BoxRect& trimAfter = after[at(PageBox::trim)];
        if (host::readerBoxes(page, before, malformed) && host::readerBoxes(result, after, malformed) &&
            !(within(trimBefore, trimAfter) && within(trimAfter, trimBefore))) {
            result[PageBox::trim] = RuleBox{RuleBox::State::present, false, trimBefore, {}};
            trimKept = true;
        }
    }
    if (force)
        return true;
    const std::vector<host::BrokenRule> before = host::nestingBreaks(page);
    for (const host::BrokenRule& broken : host::nestingBreaks(result)) {
        if (host::brokenBefore(before, broken))
            continue;
        // A box left outside a CropBox or MediaBox the run set smaller: cropping, which readers take.
        const bool cropped = (broken.rule == host::Rule::outsideCrop && setHere[at(PageBox::crop)]) ||
                             (broken.rule == host::Rule::beyondMedia && setHere[at(PageBox::media)]);
        if (cropped)
            continue;
        const host::RuleInfo& info = host::ruleInfo(broken.rule);
        error = formatted(translated("{1}: the result breaks {2} ({3}); --force sets it all the same"),
                          {host::pageLabel(index), info.name, translated(info.title)});
        return false;
    }
    return true;
}

namespace {

ASFixedRect fixedRect(const BoxRect& rect) {
    return host::normalisedRect(rect.left, rect.bottom, rect.right, rect.top);
}

} // namespace

void writePage(host::DocumentBackend& document, int index, const PageBoxEntries& page,
               const PageBoxEntries& result) {
    for (int i = 0; i < kBoxes; ++i) {
        const RuleBox& now = result.boxes[i];
        if (sameEntry(now, page.boxes[i]))
            continue;
        const char* name = host::pageBoxName(static_cast<PageBox>(i));
        if (now.state == RuleBox::State::present && !now.inherited)
            document.setBox(index, name, fixedRect(now.rect));
        else if (now.state == RuleBox::State::missing)
            document.removeBox(index, name);
    }
}

} // namespace cli::setting
