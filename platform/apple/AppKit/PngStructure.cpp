/*
 * Checks that a byte buffer has the chunk structure of a PNG file and reports its IHDR dimensions
 * only when it does. readPngStructure walks the chunks from the signature, checking each length
 * against the buffer and each CRC. IHDR must come first and only once, a palette image needs PLTE
 * before its data, and IEND needs data before it; chunks of other types pass unchecked.
 */
#include "PngStructure.h"

#include <string.h>

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const uint32_t kLargest = 0x7FFFFFFFu; // the largest chunk length and dimension PNG allows

uint32_t bigEndian32(const unsigned char* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

struct CrcTable {
    uint32_t entries[256];
    CrcTable() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};

// CRC-32 as PNG computes it (polynomial 0xEDB88320, over the chunk type and data).
uint32_t crc32(const unsigned char* bytes, size_t length) {
    // Built once, on the first call.
    static const CrcTable table;
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        c = table.entries[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool validDepthForColourType(unsigned depth, unsigned colourType) {
    switch (colourType) {
    case 0: // greyscale
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: // palette
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: // RGB
    case 4: // greyscale with alpha
    case 6: // RGBA
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Byte 8 is the bit depth, 9 the colour type, 10 and 11 the compression and filter methods (only 0
// accepted), and 12 the interlace method (0 or 1).
bool readHeader(const unsigned char* data, uint32_t length, PngDimensions& dimensions, unsigned& colourType) {
    if (length != 13)
        return false;
    dimensions.width = bigEndian32(data);
    dimensions.height = bigEndian32(data + 4);
    colourType = data[9];
    return dimensions.width >= 1 && dimensions.width <= kLargest && dimensions.height >= 1 &&
           dimensions.height <= kLargest && validDepthForColourType(data[8], colourType) && data[10] == 0 &&
           data[11] == 0 && data[12] <= 1;
}

} // namespace

bool readPngStructure(const unsigned char* bytes, size_t length, PngDimensions& dimensions) {
    if (bytes == nullptr || length < sizeof kSignature || memcmp(bytes, kSignature, sizeof kSignature) != 0)
        return false;
    PngDimensions found;
    unsigned colourType = 0;
    bool sawHeader = false, sawPalette = false, sawData = false;
    size_t at = sizeof kSignature;
    // Twelve bytes is the smallest chunk: length, type and CRC of 4 bytes each, with no data.
    while (length - at >= 12) {
        uint32_t dataLength = bigEndian32(bytes + at);
        // The loop condition leaves at least 12 bytes, so length - at - 12 cannot wrap; this check
        // keeps the data and the CRC inside the buffer.
        if (dataLength > kLargest || dataLength > length - at - 12)
            return false;
        const unsigned char* type = bytes + at + 4;
        const unsigned char* data = type + 4;
        if (crc32(type, size_t(dataLength) + 4) != bigEndian32(data + dataLength))
            return false;
        // `at` advances before the type checks, so chunks of other types are simply skipped.
        at += size_t(dataLength) + 12;
        if (!sawHeader) {
            if (memcmp(type, "IHDR", 4) != 0 || !readHeader(data, dataLength, found, colourType))
                return false;
            sawHeader = true;
        } else if (memcmp(type, "IHDR", 4) == 0) {
            return false;
        } else if (memcmp(type, "PLTE", 4) == 0) {
            sawPalette = true;
        } else if (memcmp(type, "IDAT", 4) == 0) {
            if (colourType == 3 && !sawPalette)
                return false;
            sawData = true;
        } else if (memcmp(type, "IEND", 4) == 0) {
            if (!sawData)
                return false;
            // `dimensions` is written only here, so every failure leaves it as it was; bytes after
            // IEND are never looked at.
            dimensions = found;
            return true;
        }
    }
    return false; // no IEND before the end of the file
}
