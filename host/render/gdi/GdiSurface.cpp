// Page view pixels on Windows: a top-down 32-bit DIB section selected into a memory device context.
// The lent drawing context is a machine port, a record whose second field is that device context.
#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/render/ViewSurface.h"
#include "host/render/gdi/PngFile.h"

#include <windows.h>

#include <map>

namespace host {

namespace {

// The record AVPageViewAcquireMachinePort hands out: the window (none for an off-screen view) and the
// device context to draw with.
struct MachinePort {
    HWND window;
    HDC dc;
};

class GdiSurface : public ViewSurface {
  public:
    GdiSurface(int width, int height) : ViewSurface(width, height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        mDc = CreateCompatibleDC(nullptr);
        mBitmap = CreateDIBSection(mDc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&mBits), nullptr, 0);
        if (mDc == nullptr || mBitmap == nullptr) {
            if (mDc != nullptr)
                DeleteDC(mDc);
            throw HostException(HostError::general,
                                formatted(translated("cannot make a page view of {1} x {2} pixels"),
                                          {std::to_string(width), std::to_string(height)}));
        }
        mOldBitmap = SelectObject(mDc, mBitmap);
        fill(AVDevRect{0, 0, width, height}, Rgb{255, 255, 255});
    }

    ~GdiSurface() override {
        SelectObject(mDc, mOldBitmap);
        DeleteObject(mBitmap);
        DeleteDC(mDc);
    }

    void fill(const AVDevRect& area, Rgb colour) override {
        AVDevRect clipped = area;
        if (!clipToSurface(*this, clipped))
            return;
        RECT rect = {clipped.left, clipped.top, clipped.right, clipped.bottom};
        HBRUSH brush = CreateSolidBrush(RGB(colour.r, colour.g, colour.b));
        FillRect(mDc, &rect, brush);
        DeleteObject(brush);
    }

    std::uint8_t* pixels() override { return mBits; }
    int stride() const override { return mWidth * 4; }
    void beginDirectAccess() override { GdiFlush(); }

    // The device context's state is saved before the clip is set, and put back when the port returns.
    void* lendContext(const AVDevRect& clip) override {
        const int saved = SaveDC(mDc);
        IntersectClipRect(mDc, clip.left, clip.top, clip.right, clip.bottom);
        MachinePort* port = new MachinePort{nullptr, mDc};
        mLent[port] = saved;
        ++mContextsOut;
        return port;
    }

    void returnContext(void* context) override {
        MachinePort* port = static_cast<MachinePort*>(context);
        const auto lent = mLent.find(port);
        if (lent == mLent.end())
            throw HostException(HostError::badParameter, "a machine port this page view did not lend");
        if (lent->second != 0)
            RestoreDC(mDc, lent->second);
        mLent.erase(lent);
        --mContextsOut;
        delete port;
    }

    void writePng(const std::string& path) override {
        GdiFlush();
        writeBgrxPng(path, mBits, mWidth, mHeight, stride());
    }

  private:
    HDC mDc = nullptr;
    HBITMAP mBitmap = nullptr;
    HGDIOBJ mOldBitmap = nullptr;
    std::uint8_t* mBits = nullptr;
    std::map<MachinePort*, int> mLent; // each port lent, with the SaveDC state to go back to
};

} // namespace

std::unique_ptr<ViewSurface> makeViewSurface(int width, int height) {
    return std::make_unique<GdiSurface>(width, height);
}

} // namespace host
