// Pictures of windows as they are painted, written as 32-bit BMP files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    // Rows top to bottom, each pixel 0x00RRGGBB.
    std::vector<uint32_t> pixels;
};

// What `window` shows, frame and children included, painted anew into its own surface first: read
// back from the window itself, the picture does not wait on the display to catch up.
Picture captureWindow(HWND window);
// Writes `picture` to `path` as a BMP file; false when the file cannot be written.
bool writeBmp(const Picture& picture, const wchar_t* path);
