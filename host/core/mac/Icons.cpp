// Icons and paths on the macOS flavour: PNG images decoded with libpng, and file URLs (Core Foundation's
// CFURLRef) as path descriptions.
#include "../Host.h"
#include "../HostPlatform.h"

#include <CoreFoundation/CoreFoundation.h>
#include <png.h>

#include <cstring>

namespace host {

bool decodePngIcon(const unsigned char* bytes, size_t length, HostIcon& icon) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length))
        return false;
    image.format = PNG_FORMAT_BGRA; // little-endian 0xAARRGGBB
    std::vector<ASUns32> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    icon.width = static_cast<int>(image.width);
    icon.height = static_cast<int>(image.height);
    icon.pixels = std::move(pixels);
    return true;
}

bool pathFromDescription(const std::string& kind, const void* description, std::string& path) {
    if (kind != "CFURLRef")
        return false;
    UInt8 buffer[4096];
    if (!CFURLGetFileSystemRepresentation(static_cast<CFURLRef>(description), true, buffer, sizeof buffer))
        return false;
    path = reinterpret_cast<const char*>(buffer);
    return true;
}

} // namespace host
