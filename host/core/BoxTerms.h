// What the box rules (BoxRules.cpp) and the mends they offer (BoxMends.cpp) both read of a page's box
// entries: whether an entry is there and counts, the MediaBox as a reader takes it, and rectangles cut
// and measured. Internal to host/core.
#pragma once

#include "host/core/BoxRules.h"

#include <algorithm>

namespace host::boxterms {

// What nesting forgives: the rounding of the program that wrote the numbers.
constexpr double kSlack = 0.001;

inline bool present(const PageBoxEntries& page, PageBox box) {
    return page[box].state == RuleBox::State::present;
}

// Given on the page (own, or inherited for the MediaBox and the CropBox), well-formed or not.
inline bool given(const PageBoxEntries& page, PageBox box) {
    return page[box].state != RuleBox::State::missing;
}

inline bool ownOrInheritable(const PageBoxEntries& page, PageBox box) {
    const bool inheritable = box == PageBox::media || box == PageBox::crop;
    return given(page, box) && (inheritable || !page[box].inherited);
}

// The page's box as a rule takes it: given by an entry that counts, and well-formed.
inline bool counts(const PageBoxEntries& page, PageBox box) {
    return ownOrInheritable(page, box) && present(page, box);
}

inline BoxRect letter() {
    return BoxRect{0, 0, 612, 792};
}

// The MediaBox as a reader takes it: the entry, or US Letter without one or for one without area.
inline bool mediaRect(const PageBoxEntries& page, BoxRect& rect) {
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

inline BoxRect intersection(const BoxRect& a, const BoxRect& b) {
    BoxRect cut{std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
                std::min(a.top, b.top)};
    cut.right = std::max(cut.right, cut.left);
    cut.top = std::max(cut.top, cut.bottom);
    return cut;
}

inline bool hasArea(const BoxRect& rect) {
    return rect.width() > 0 && rect.height() > 0;
}

} // namespace host::boxterms
