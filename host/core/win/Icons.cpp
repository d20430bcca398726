// Icons on the Windows flavour: PNG images decoded by GDI+, Windows' own image library. This host
// knows no path descriptions.
#include "../Host.h"
#include "../HostPlatform.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
// GDI+ uses min and max unqualified.
#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

namespace host {

namespace {

// GDI+ is started once for the process and left running, as an application does.
bool startGdiPlus() {
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

} // namespace

bool decodePngIcon(const unsigned char* bytes, size_t length, HostIcon& icon) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (length < 8 || memcmp(bytes, kSignature, 8) != 0 || length > 0x7FFFFFFF || !startGdiPlus())
        return false;
    IStream* stream = SHCreateMemStream(bytes, static_cast<UINT>(length));
    if (stream == nullptr)
        return false;
    bool decoded = false;
    {
        Gdiplus::Bitmap bitmap(stream, FALSE);
        if (bitmap.GetLastStatus() == Gdiplus::Ok && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0) {
            icon.width = static_cast<int>(bitmap.GetWidth());
            icon.height = static_cast<int>(bitmap.GetHeight());
            icon.pixels.assign(static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height), 0);
            decoded = true;
            for (int y = 0; y < icon.height && decoded; ++y)
                for (int x = 0; x < icon.width; ++x) {
                    Gdiplus::Color colour;
                    if (bitmap.GetPixel(x, y, &colour) != Gdiplus::Ok) {
                        decoded = false;
                        break;
                    }
                    icon.pixels[static_cast<size_t>(y) * static_cast<size_t>(icon.width) +
                                static_cast<size_t>(x)] = colour.GetValue();
                }
        }
    }
    stream->Release();
    return decoded;
}

bool pathFromDescription(const std::string&, const void*, std::string&) {
    return false;
}

} // namespace host
