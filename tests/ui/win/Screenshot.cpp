/*
 * Copies a window as painted into a top-down 32-bit pixel array and writes such a picture as a BMP
 * file. captureWindow repaints the window, blits its whole window DC, frame included, into a DIB
 * section sized from GetWindowRect, and copies out the pixels as 0x00RRGGBB. writeBmp builds the
 * complete file in memory, headers then pixels in the same top-down order, and writes it in one
 * call.
 */
#include "Screenshot.h"

#include <cstdio>

Picture captureWindow(HWND window) {
    // RDW_UPDATENOW paints before the copy, so the blit does not read stale or unpainted areas.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT rect;
    GetWindowRect(window, &rect);
    Picture picture;
    picture.width = rect.right - rect.left;
    picture.height = rect.bottom - rect.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC source = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // If the DIB section cannot be made, the picture keeps its size but has no pixels.
    if (bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, picture.width, picture.height, source, 0, 0, SRCCOPY);
        // Drawing may be batched; flushing makes the BitBlt finish before the bits are read.
        GdiFlush();
        const uint32_t* first = static_cast<const uint32_t*>(bits);
        picture.pixels.assign(first, first + static_cast<size_t>(picture.width) * picture.height);
        for (uint32_t& pixel : picture.pixels)
            pixel &= 0x00FFFFFF;
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(window, source);
    return picture;
}

namespace {

void putLE(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    // Least significant byte first: 54 in 4 bytes becomes 36 00 00 00.
    for (int i = 0; i < bytes; i++)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

} // namespace

bool writeBmp(const Picture& picture, const wchar_t* path) {
    // The 14-byte file header plus the 40-byte info header: pixels start at byte 54.
    const uint32_t headerSize = 14 + 40;
    const uint32_t dataSize = static_cast<uint32_t>(picture.pixels.size() * 4);
    std::vector<unsigned char> file;
    file.push_back('B');
    file.push_back('M');
    putLE(file, headerSize + dataSize, 4);
    putLE(file, 0, 4);
    putLE(file, headerSize, 4);
    putLE(file, 40, 4);
    putLE(file, static_cast<uint32_t>(picture.width), 4);
    putLE(file, static_cast<uint32_t>(-picture.height), 4); // negative: rows top to bottom
    putLE(file, 1, 2);
    putLE(file, 32, 2);
    putLE(file, BI_RGB, 4);
    putLE(file, dataSize, 4);
    putLE(file, 2835, 4); // 72 dots per inch
    putLE(file, 2835, 4);
    putLE(file, 0, 4);
    putLE(file, 0, 4);
    for (uint32_t pixel : picture.pixels)
        putLE(file, pixel, 4);
    FILE* out = _wfopen(path, L"wb");
    if (out == nullptr)
        return false;
    bool written = fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose can fail while flushing buffered data, so both results decide the answer.
    return fclose(out) == 0 && written;
}
