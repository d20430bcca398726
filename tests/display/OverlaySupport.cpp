/*
 * Writes the plug-in's settings file into the test application-support folder and reads it back,
 * then helps read a drawn page view: colour tests, page-to-device conversion through the host's
 * page transform, a pixel search over an area, a bounding box and the one-pixel outline check.
 * settingsFile creates its folder on each call, so writeShowTrimBox works before anything else has
 * made it. pixelsWhere, boundsOf and checkOutline all treat right and bottom as exclusive, so a
 * frame's last column is right - 1 and its last row bottom - 1.
 */
#include "OverlaySupport.h"

#include "tests/support/TestFiles.h"
#include "tests/support/UserFolders.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace kalvet_test {

namespace {

std::filesystem::path settingsFile() {
    std::filesystem::path folder = testAppSupportFolder() / "Brenholt";
    std::filesystem::create_directories(folder);
    return folder / "Kalvet.ini";
}

#if defined(KALVET_PLATFORM_WIN)
const char kLineEnd[] = "\r\n";
#else
// Outside Windows each line ends with a lone carriage return.
const char kLineEnd[] = "\r";
#endif

} // namespace

void writeShowTrimBox(const char* value) {
    std::string text = std::string("[General]") + kLineEnd;
    if (value != nullptr)
        text += std::string("ShowTrimBox=") + value + kLineEnd;
    // Truncation makes the written text the whole file, and binary mode writes the line ends byte
    // for byte instead of translating them.
    std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << text;
}

std::string readSettingsFile() {
    std::ifstream in(settingsFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isPureRed(host::Rgb pixel) {
    return pixel.r == 255 && pixel.g == 0 && pixel.b == 0;
}

bool isReddish(host::Rgb pixel) {
    // The channels are promoted to int before subtracting, so a green or blue above red gives a
    // negative difference rather than a wrap-around; (200, 100, 100) passes, (200, 140, 100) fails
    // at r - g = 60.
    return pixel.r > 150 && pixel.r - pixel.g > 70 && pixel.r - pixel.b > 70;
}

AVDevRect deviceRect(host::HostPageView& view, int page, const ASFixedRect& rect) {
    return host::rectToDevice(host::pageTransform(view, page), rect);
}

void devicePoint(host::HostPageView& view, int page, ASFixed h, ASFixed v, AVDevCoord& x, AVDevCoord& y) {
    host::pointToDevice(host::pageTransform(view, page), ASFixedPoint{h, v}, x, y);
}

std::vector<Pixel> pixelsWhere(host::ViewSurface& surface, AVDevRect area, bool (*test)(host::Rgb)) {
    std::vector<Pixel> found;
    // When clipToSurface returns false nothing is scanned and the result is empty.
    if (!host::clipToSurface(surface, area))
        return found;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (test(surface.pixel(x, y)))
                found.push_back(Pixel{x, y});
    return found;
}

AVDevRect boundsOf(const std::vector<Pixel>& pixels) {
    if (pixels.empty())
        return AVDevRect{0, 0, 0, 0};
    // Starting from the first pixel as a 1 x 1 box needs no sentinel values; pixels (3, 5) and (7,
    // 2) give left 3, top 2, right 8, bottom 6.
    AVDevRect bounds{pixels[0].x, pixels[0].y, pixels[0].x + 1, pixels[0].y + 1};
    for (const Pixel& p : pixels) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x + 1);
        bounds.bottom = std::max(bounds.bottom, p.y + 1);
    }
    return bounds;
}

std::string checkOutline(host::ViewSurface& surface, const AVDevRect& r) {
    auto at = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    // The ring checks below read row top - 1, row bottom, column left - 1 and column right, so a
    // one-pixel margin must lie inside the surface on every side.
    if (r.left < 1 || r.top < 1 || r.right + 1 > surface.width() || r.bottom + 1 > surface.height())
        return "the frame and its surroundings are not all inside the view";
    // Top and bottom rows of the frame; for a frame one pixel high both are the same row.
    for (int x = r.left; x < r.right; ++x)
        for (int y : {r.top, r.bottom - 1})
            if (!isPureRed(surface.pixel(x, y)))
                return "frame pixel " + at(x, y) + " is not red";
    for (int y = r.top; y < r.bottom; ++y)
        for (int x : {r.left, r.right - 1})
            if (!isPureRed(surface.pixel(x, y)))
                return "frame pixel " + at(x, y) + " is not red";
    // The ring just outside the frame, corners included, since x runs from left - 1 through right.
    for (int x = r.left - 1; x <= r.right; ++x)
        for (int y : {r.top - 1, r.bottom})
            if (isPureRed(surface.pixel(x, y)))
                return "pixel " + at(x, y) + " outside the frame is red";
    for (int y = r.top - 1; y <= r.bottom; ++y)
        for (int x : {r.left - 1, r.right})
            if (isPureRed(surface.pixel(x, y)))
                return "pixel " + at(x, y) + " outside the frame is red";
    return "";
}

ASFixedRect fixedRect(double left, double bottom, double right, double top) {
    // Rounds to the nearest 1/65536: 595.276 x 65536 = 39012007.936 becomes 39012008.
    auto fixed = [](double v) { return static_cast<ASFixed>(std::lround(v * 65536)); };
    // Arguments come as left, bottom, right, top, but the struct is filled left, top, right,
    // bottom.
    return ASFixedRect{fixed(left), fixed(top), fixed(right), fixed(bottom)};
}

} // namespace kalvet_test
