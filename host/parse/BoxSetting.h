// What `kalvet-host set` is asked to do to a box: BOX=VALUE, read from the command line.
//   trim=10,10,200,287mm        four numbers: the file's coordinates (left bottom right top; any two
//                               opposite corners), the unit after them holding for all four
//   crop=trim                   another box of the page
//   bleed=trim+3mm              another box grown by a margin (+) or shrunk by one (-): one length for
//   trim=media-5,5,10,10mm      every edge or four (left, bottom, right, top, as the page is seen)
//   trim=210x297mm@media        a size, as the page is seen, centred on another box; or a paper size
//   trim=a5@media               by its name
//   art=none                    no entry: the page's own is removed (not for the MediaBox)
// Boxes are named media, crop, bleed, trim and art, in any case and with "box" after them or not
// (TrimBox, trimbox). Lengths without a unit are in the reading's bare unit (--units).
#pragma once

#include "Lengths.h"

#include "host/core/BoxRules.h"

#include <string>

namespace cli {

struct BoxSetting {
    enum class Kind { rectangle, otherBox, margin, size, none };
    host::PageBox box = host::PageBox::trim; // the box set
    Kind kind = Kind::none;
    host::PageBox from = host::PageBox::media; // otherBox, margin, size: the box it starts from
    // rectangle: left bottom right top, normalised; margin: how far each edge as the page is seen (left
    // bottom right top) moves outward, negative inward; size: width and height as seen. In points.
    double numbers[4] = {0, 0, 0, 0};
    std::string text; // as written
};

// The box `word` names, as people type it: "trim", "TrimBox", "trimbox", "TRIM"; false for another word.
bool pageBoxNamed(const std::string& word, host::PageBox& box);
// " (did you mean trim?)" for a misspelt box name, "" when no box name is near.
std::string boxSuggestion(const std::string& word);

// True when `word` is written as BOX=... with one of the five box names: the words of `set` that are box
// settings rather than files.
bool looksLikeBoxSetting(const std::string& word);

// Reads `text`; false with the reason in `error` when it is no box setting.
bool parseBoxSetting(const std::string& text, BoxSetting& setting, std::string& error,
                     const LengthReading& reading = {});

// The rectangle `setting` gives a page whose boxes, as a reader takes them, are `shown` (indexed by
// PageBox) and whose /Rotate is `rotate`; false with the reason in `error` when it gives no box with
// area. Not for Kind::none.
bool settingRect(const BoxSetting& setting, const host::BoxRect (&shown)[host::kPageBoxCount], int rotate,
                 host::BoxRect& rect, std::string& error);

} // namespace cli
