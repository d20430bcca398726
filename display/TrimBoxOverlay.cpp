#include "TrimBoxOverlay.h"

#include "PageViewDrawing.h"
#include "acro/AcroHelpers.h"
#include "sdk/HostCalls.h"
#include "settings/CMySettings.h"

#include <charconv>
#include <cstring>

namespace {

const ASInt32 kLabelSize = 12;

// Turns a length in 16.16 fixed-point points into the unit of the host's page-units preference:
// points, inches, millimetres, centimetres.
const float kUnitFactors[4] = {
    1.0f / 65536.0f,
    static_cast<float>(1.0 / 72.0) / 65536.0f,
    static_cast<float>(25.4 / 72.0) / 65536.0f,
    static_cast<float>(2.54 / 72.0) / 65536.0f,
};

float unitFactor() {
    const intptr_t units = reinterpret_cast<intptr_t>(AVAppGetPreference(avpPageUnits));
    return units >= 0 && units <= 3 ? kUnitFactors[units] : 0.0f;
}

// A box's extent in single precision. The difference is taken in 64 bits: two 16.16 values far apart
// (a box across the whole fixed-point range) would overflow 32.
float extent(ASFixed low, ASFixed high, float factor) {
    return static_cast<float>(static_cast<int64_t>(high) - static_cast<int64_t>(low)) * factor;
}

} // namespace

void ACCB1 drawVisiblePages(AVPageView pageView, void* /*clientData*/) {
    const ASInt32 first = AVPageViewGetFirstVisiblePageNum(pageView);
    const ASInt32 last = AVPageViewGetLastVisiblePageNum(pageView);
    for (ASInt32 pageNum = first; pageNum <= last; ++pageNum) {
        AVPageViewSetPageNum(pageView, pageNum);
        drawTrimBox(pageView, avPageViewGetPage(pageView));
    }
}

void drawTrimBox(AVPageView pageView, PDPage page) {
    ASFixedRect rect = {0, 0, 0, 0};
    if (!getShowTrimBox() || !getPageBox(page, "TrimBox", rect))
        return;
    CPageViewColor saved(pageView);
    PDColorValueRec red = {PDDeviceRGB, {fixedOne, 0, 0, 0}};
    drawRect(pageView, rect, &red, 1);
    char label[64] = {0};
    getSizeLabel(rect, label, sizeof label);
    drawPageLabel(pageView, rect.left, rect.bottom, label, kLabelSize);
}

void getSizeLabel(const ASFixedRect& rect, char* text, size_t size) {
    if (text == nullptr || size == 0)
        return;
    const float factor = unitFactor();
    formatLength(text, size, extent(rect.left, rect.right, factor));
    const size_t used = std::strlen(text);
    static const char kTimes[] = " x ";
    if (used + sizeof kTimes > size)
        return;
    std::memcpy(text + used, kTimes, sizeof kTimes);
    const size_t withTimes = used + sizeof kTimes - 1;
    formatLength(text + withTimes, size - withTimes, extent(rect.bottom, rect.top, factor));
}

void formatLength(char* text, size_t size, float value) {
    if (text == nullptr || size == 0)
        return;
    // std::to_chars writes the same digits as "%.1f" does in the C locale, and never a comma: under a
    // German numeric locale "%.1f" writes 29,7, and 210,0 would keep its ",0".
    std::to_chars_result result = std::to_chars(text, text + size - 1, value, std::chars_format::fixed, 1);
    if (result.ec != std::errc()) {
        text[0] = '\0';
        return;
    }
    *result.ptr = '\0';
    const size_t length = static_cast<size_t>(result.ptr - text);
    if (length >= 2 && std::strcmp(text + length - 2, ".0") == 0)
        text[length - 2] = '\0';
}

namespace {
constexpr char kGeneralSection[] = "General";
constexpr char kShowTrimBoxKey[] = "ShowTrimBox";
} // namespace

bool getShowTrimBox() {
    return gPrefs.getBool(kGeneralSection, kShowTrimBoxKey, false);
}

void toggleShowTrimBox() {
    gPrefs.toggleBool(kGeneralSection, kShowTrimBoxKey, 1);
    redrawDoc();
}

void redrawDoc() {
    AVDoc activeDoc = AVAppGetActiveDoc();
    if (activeDoc == nullptr)
        return;
    redrawPageView(AVDocGetPageView(activeDoc));
}
