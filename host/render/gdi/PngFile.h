// A PNG writer for the Windows host, which has no image library: 8-bit RGB, the image data in stored
// (uncompressed) deflate blocks. Larger than a compressed file, and every viewer reads it.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Writes `width` x `height` pixels of 4 bytes each (B, G, R, unused), `stride` bytes per row, as a PNG
// file at `path`, through a temporary file renamed into place. Raises HostException on failure.
void writeBgrxPng(const std::string& path, const std::uint8_t* pixels, int width, int height, int stride);

} // namespace host
