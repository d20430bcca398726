#include "PageBoxes.h"
#include "HostException.h"
#include "Translation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace host {

ASFixed fixedFromDouble(double value) {
    double scaled = std::round(value * 65536.0);
    if (std::isnan(scaled))
        return 0;
    scaled = std::min(scaled, static_cast<double>(std::numeric_limits<ASFixed>::max()));
    scaled = std::max(scaled, static_cast<double>(std::numeric_limits<ASFixed>::min()));
    return static_cast<ASFixed>(scaled);
}

double doubleFromFixed(ASFixed value) {
    return value / 65536.0;
}

ASFixedRect normalisedRect(double x0, double y0, double x1, double y1) {
    ASFixedRect rect;
    rect.left = fixedFromDouble(std::min(x0, x1));
    rect.right = fixedFromDouble(std::max(x0, x1));
    rect.bottom = fixedFromDouble(std::min(y0, y1));
    rect.top = fixedFromDouble(std::max(y0, y1));
    return rect;
}

ASFixedRect clampedRect(const ASFixedRect& rect, const ASFixedRect& bounds) {
    auto within = [](ASFixed value, ASFixed low, ASFixed high) {
        return std::min(std::max(value, low), high);
    };
    ASFixedRect clamped;
    clamped.left = within(rect.left, bounds.left, bounds.right);
    clamped.right = within(rect.right, bounds.left, bounds.right);
    clamped.bottom = within(rect.bottom, bounds.bottom, bounds.top);
    clamped.top = within(rect.top, bounds.bottom, bounds.top);
    return clamped;
}

bool hasArea(const ASFixedRect& rect) {
    return rect.left != rect.right && rect.bottom != rect.top;
}

bool sameRect(const ASFixedRect& a, const ASFixedRect& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

namespace {

// Whether `entry` gives the box; raises for a malformed entry that would give it.
bool usable(const BoxEntry& entry, bool inheritable, int pageIndex, const char* boxName) {
    if (entry.source == BoxEntry::Source::missing)
        return false;
    if (!inheritable && entry.source != BoxEntry::Source::own)
        return false;
    if (entry.malformed)
        throw HostException(
            HostError::badBox,
            formatted(entry.source == BoxEntry::Source::own
                          ? translated("{1}: the /{2} entry is not an array of four numbers ({3})")
                          : translated("{1}: the inherited /{2} entry is not an array of four numbers ({3})"),
                      {pageLabel(pageIndex), boxName, entry.problem}));
    return true;
}

ResolvedBox fromEntry(const BoxEntry& entry) {
    return ResolvedBox{normalisedRect(entry.x0, entry.y0, entry.x1, entry.y1), true};
}

ASFixedRect letter() {
    return normalisedRect(0, 0, 612, 792);
}

// The MediaBox as readers take it: the entry, or US Letter without one or for one without area (a
// [0 0 0 0] that some programs write), as PDF readers draw such a page.
ResolvedBox mediaBox(DocumentBackend& document, int pageIndex) {
    BoxEntry entry = document.findBox(pageIndex, "MediaBox");
    if (usable(entry, true, pageIndex, "MediaBox")) {
        const ResolvedBox media = fromEntry(entry);
        if (hasArea(media.rect))
            return media;
    }
    return ResolvedBox{letter(), false};
}

// `box` as a reader takes it: its intersection with the page's MediaBox.
ResolvedBox withinMedia(ResolvedBox box, const ASFixedRect& media) {
    const ASFixedRect clamped = clampedRect(box.rect, media);
    box.clipped = !sameRect(clamped, box.rect);
    box.rect = clamped;
    return box;
}

// The CropBox of a page whose MediaBox is `media`.
ResolvedBox cropBox(DocumentBackend& document, int pageIndex, const ResolvedBox& media) {
    BoxEntry entry = document.findBox(pageIndex, "CropBox");
    if (usable(entry, true, pageIndex, "CropBox")) {
        const ResolvedBox crop = withinMedia(fromEntry(entry), media.rect);
        if (hasArea(crop.rect) || !hasArea(media.rect))
            return crop;
    }
    return ResolvedBox{media.rect, false};
}

ResolvedBox cropBox(DocumentBackend& document, int pageIndex) {
    return cropBox(document, pageIndex, mediaBox(document, pageIndex));
}

} // namespace

ShownPage shownPage(DocumentBackend& document, int pageIndex) {
    ShownPage shown;
    shown.media = mediaBox(document, pageIndex);
    shown.crop = cropBox(document, pageIndex, shown.media);
    return shown;
}

ResolvedBox resolvePageBox(DocumentBackend& document, int pageIndex, const char* boxName) {
    if (std::strcmp(boxName, "MediaBox") == 0)
        return mediaBox(document, pageIndex);
    if (std::strcmp(boxName, "CropBox") == 0)
        return cropBox(document, pageIndex);
    if (std::strcmp(boxName, "TrimBox") == 0 || std::strcmp(boxName, "BleedBox") == 0 ||
        std::strcmp(boxName, "ArtBox") == 0) {
        BoxEntry entry = document.findBox(pageIndex, boxName);
        if (usable(entry, false, pageIndex, boxName))
            return withinMedia(fromEntry(entry), mediaBox(document, pageIndex).rect);
        return ResolvedBox{cropBox(document, pageIndex).rect, false};
    }
    throw HostException(HostError::badParameter,
                        std::string("PDPageGetBox: no page box is named ") + boxName);
}

std::string pageLabel(int pageIndex) {
    return formatted(translated("page {1}"), {std::to_string(static_cast<long long>(pageIndex) + 1)});
}

std::string rectText(const ASFixedRect& r) {
    // As "%g" writes them, but by std::to_chars, which follows no locale: render runs in the user's,
    // whose LC_NUMERIC may write a decimal comma.
    std::string text;
    for (ASFixed value : {r.left, r.bottom, r.right, r.top}) {
        char number[32];
        const std::to_chars_result written = std::to_chars(
            number, number + sizeof number, doubleFromFixed(value), std::chars_format::general, 6);
        text += (text.empty() ? "" : " ") + std::string(number, written.ptr);
    }
    return text;
}

std::string boxWarning(DocumentBackend& document, int pageIndex, const char* boxName) {
    // Only a box the page's entry gives can be wrong; a box that falls back to another gives no warning,
    // so the fallback is not resolved. The MediaBox and the CropBox may be inherited, the others not.
    const bool inheritable = std::strcmp(boxName, "MediaBox") == 0 || std::strcmp(boxName, "CropBox") == 0;
    if (!inheritable && std::strcmp(boxName, "TrimBox") != 0 && std::strcmp(boxName, "BleedBox") != 0 &&
        std::strcmp(boxName, "ArtBox") != 0)
        resolvePageBox(document, pageIndex, boxName); // raises for a name that is no page box
    const BoxEntry entry = document.findBox(pageIndex, boxName);
    if (!usable(entry, inheritable, pageIndex, boxName))
        return std::string();
    const ResolvedBox box = fromEntry(entry);
    // The text is made only for a box that has something wrong: this runs for every page.
    auto what = [&] { return pageLabel(pageIndex) + ": /" + boxName + " [" + rectText(box.rect) + "]"; };
    if (std::strcmp(boxName, "MediaBox") == 0)
        return hasArea(box.rect) ? std::string()
                                 : formatted(translated("{1} has no area: taken as US Letter [{2}], as PDF "
                                                        "readers take it"),
                                             {what(), rectText(letter())});
    if (!hasArea(box.rect))
        return formatted(translated("{1} has no area"), {what()});
    const ResolvedBox media = resolvePageBox(document, pageIndex, "MediaBox");
    const ASFixedRect& m = media.rect;
    const ASFixedRect within = clampedRect(box.rect, m);
    if (sameRect(within, box.rect))
        return std::string();
    if (!hasArea(within))
        return std::strcmp(boxName, "CropBox") == 0
                   ? formatted(translated("{1} lies outside the MediaBox [{2}]: the page is shown whole"),
                               {what(), rectText(m)})
                   : formatted(translated("{1} lies outside the MediaBox [{2}]: taken as a box without area"),
                               {what(), rectText(m)});
    return formatted(translated("{1} reaches outside the MediaBox [{2}]: taken as its intersection [{3}]"),
                     {what(), rectText(m), rectText(within)});
    return std::string();
}

} // namespace host
