// The label's drawing context on Windows: the page view's machine port and GDI.
#include "display/MyGC.h"
#include "sdk/HostCalls.h"

#include <windows.h>

#include <cstring>

namespace {

// The machine port the host lends: the view's window, then the device context to draw with.
struct MachinePort {
    HWND window;
    HDC dc;
};

const char kLabelFace[] = "Microsoft Sans Serif Standard";

} // namespace

MyGC::MyGC(AVPageView pageView) : mPageView(pageView) {
    mSurface.lent = AVPageViewAcquireMachinePort(pageView);
    if (mSurface.lent != nullptr)
        mSurface.device = static_cast<MachinePort*>(mSurface.lent)->dc;
    mSurface.labelColor = 0x000000FF; // red, as a COLORREF
}

MyGC::~MyGC() noexcept(false) {
    if (mSurface.lent != nullptr)
        AVPageViewReleaseMachinePort(mPageView, mSurface.lent);
}

void MyGC::drawLabel(ASFixedPoint point, const char* text, ASInt32 size) {
    if (mSurface.device == nullptr || text == nullptr)
        return;
    HDC dc = static_cast<HDC>(mSurface.device);
    AVDevCoord x = 0, y = 0;
    AVPageViewPointToDevice(mPageView, &point, &x, &y);

    LOGFONTA description;
    std::memset(&description, 0, sizeof description);
    description.lfHeight = size;
    static_assert(sizeof kLabelFace <= LF_FACESIZE, "the face name fits LOGFONT");
    std::memcpy(description.lfFaceName, kLabelFace, sizeof kLabelFace);
    HFONT font = CreateFontIndirectA(&description);
    HGDIOBJ replaced = SelectObject(dc, font);
    SetTextColor(dc, mSurface.labelColor);
    // The text cell ends 4 pixels above the point and starts 4 pixels to its right.
    TextOutA(dc, x + 4, y - size - 4, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, replaced);
    DeleteObject(font);
}
