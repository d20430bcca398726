// What `kalvet-host set` is asked to do to a box: BOX=VALUE, read from the command line.
//   trim=10,10,200,287mm        four numbers (left bottom right top; any two opposite corners), the unit
//                               after them holding for all four, points without one
//   crop=trim                   another box of the page
//   bleed=trim+3mm              another box grown by a margin (+) or shrunk by one (-): one length for
//   trim=media-5,5,10,10mm      every edge or four (left, bottom, right, top)
//   trim=210x297mm@media        a size centred on another box
//   art=none                    no entry: the page's own is removed (not for the MediaBox)
// Boxes are named media, crop, bleed, trim and art.
#pragma once

#include "host/core/BoxRules.h"

#include <string>

namespace cli {

struct BoxSetting {
    enum class Kind { rectangle, otherBox, margin, size, none };
    host::PageBox box = host::PageBox::trim; // the box set
    Kind kind = Kind::none;
    host::PageBox from = host::PageBox::media; // otherBox, margin, size: the box it starts from
    // rectangle: left bottom right top, normalised; margin: how far each edge (left bottom right top)
    // moves outward, negative inward; size: width and height. In points.
    double numbers[4] = {0, 0, 0, 0};
    std::string text; // as written
};

// True when `word` is written as BOX=... with one of the five box names: the words of `set` that are box
// settings rather than files.
bool looksLikeBoxSetting(const std::string& word);

// Reads `text`; false with the reason in `error` when it is no box setting.
bool parseBoxSetting(const std::string& text, BoxSetting& setting, std::string& error);

// The rectangle `setting` gives a page whose boxes, as a reader takes them, are `shown` (indexed by
// PageBox); false with the reason in `error` when it gives no box with area. Not for Kind::none.
bool settingRect(const BoxSetting& setting, const host::BoxRect (&shown)[host::kPageBoxCount],
                 host::BoxRect& rect, std::string& error);

} // namespace cli
