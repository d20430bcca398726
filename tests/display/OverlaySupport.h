// Helpers of the overlay tests: the setting written before the plug-in starts, and reading a drawn page
// view back: which pixels are the outline's pure red, which belong to an anti-aliased red label.
#pragma once

#include "host/core/Host.h"
#include "host/core/PageViews.h"

#include <string>
#include <vector>

namespace kalvet_test {

// Writes the settings file the plug-in reads at start-up with "ShowTrimBox=<value>" in section
// "General", or without the key when `value` is null; line ends as this build's plug-in writes them.
void writeShowTrimBox(const char* value);
// The settings file's text as it is on disk now.
std::string readSettingsFile();

// The outline's colour exactly, and a label pixel: red clearly stronger than green and blue (the
// label's edges are blended with the page).
bool isPureRed(host::Rgb pixel);
bool isReddish(host::Rgb pixel);

// The device rectangle of the page-space rectangle on page `page`, as the host converts it.
AVDevRect deviceRect(host::HostPageView& view, int page, const ASFixedRect& rect);
void devicePoint(host::HostPageView& view, int page, ASFixed h, ASFixed v, AVDevCoord& x, AVDevCoord& y);

// Pixels of `area` (right and bottom exclusive, clipped to the surface) for which `test` holds.
struct Pixel {
    int x, y;
};
std::vector<Pixel> pixelsWhere(host::ViewSurface& surface, AVDevRect area, bool (*test)(host::Rgb));

// The smallest rectangle holding `pixels` (right and bottom exclusive); all zero when empty.
AVDevRect boundsOf(const std::vector<Pixel>& pixels);

// What the test expects of a one-pixel outline of `rect`: every pixel of its frame pure red, and no
// pure red on the pixels just outside it. Returns a description of the first difference, or "".
std::string checkOutline(host::ViewSurface& surface, const AVDevRect& rect);

ASFixedRect fixedRect(double left, double bottom, double right, double top);

} // namespace kalvet_test
