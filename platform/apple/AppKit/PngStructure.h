// The structure of a PNG file, for NSImage: the dimensions from its header once every chunk is whole
// and its checksum right. The compressed pixels are not decoded.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct PngDimensions {
    uint32_t width = 0;
    uint32_t height = 0;
};

// True, with the dimensions in `dimensions`, when `bytes` is a well-formed PNG file: the signature, an
// IHDR chunk first with dimensions from 1 to 2^31 - 1 and a valid bit depth, colour type, compression,
// filter and interlace method, a PLTE chunk before the image data of a palette image, at least one IDAT
// chunk, every chunk whole with the right CRC, and an IEND chunk last. Bytes after IEND are ignored, as
// decoders ignore them.
bool readPngStructure(const unsigned char* bytes, size_t length, PngDimensions& dimensions);
