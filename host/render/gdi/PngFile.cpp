/*
 * Builds a whole PNG file in memory from 4-byte B, G, R, unused pixels and writes it through a
 * temporary file. writeBgrxPng packs the rows into scanlines, wraps them in a zlib stream of
 * stored blocks, and frames the IHDR, IDAT and IEND chunks with putChunk, which checksums each
 * with crc32.
 */
#include "PngFile.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace host {

namespace {

std::uint32_t crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0) {
    // Inverting on entry and on exit lets a result be passed back in as `crc` to carry on over
    // more bytes.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Bitwise, with no table: the mask is all ones only when the low bit is set, so the
        // polynomial is folded in only then.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char type[5], const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the start is taken after the
    // length is written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of `raw` in stored deflate blocks (at most 65535 bytes each).
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    size_t offset = 0;
    do {
        // A do-while, so an empty `raw` still gets one final empty block. Example: 70000 bytes
        // give a 65535-byte block, then a final block of 4465.
        const size_t length = std::min<size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        // The final-block flag with block type stored, then LEN little-endian and its ones'
        // complement.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length & 0xFF));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~length >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<long>(offset),
                   raw.begin() + static_cast<long>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // Adler-32 of the uncompressed bytes, which zlib puts big-endian after the blocks.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

void writeBgrxPng(const std::string& path, const std::uint8_t* pixels, int width, int height, int stride) {
    std::vector<std::uint8_t> raw;
    // Each row is one filter byte plus 3 bytes per pixel: a 2 x 1 image gives 7 bytes.
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        const std::uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < width; ++x) {
            // The fourth byte is dropped; the header's colour type 2 expects R, G, B in that
            // order.
            raw.push_back(row[4 * x + 2]);
            raw.push_back(row[4 * x + 1]);
            raw.push_back(row[4 * x]);
        }
    }
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, deflate, no filter method, no interlace
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", storedZlib(raw));
    putChunk(file, "IEND", {});

    const std::string temporary = path + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    // A failed fclose also counts as failure, since buffered bytes may not have reached the file.
    bool written = out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (out != nullptr)
        written = std::fclose(out) == 0 && written;
    // MoveFileEx-like replacement: remove the old file first, as rename does not replace on Windows.
    if (written) {
        std::remove(path.c_str());
        written = std::rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!written) {
        std::remove(temporary.c_str());
        throw HostException(HostError::fileWrite, path + ": " + translated("cannot write the PNG file"));
    }
}

} // namespace host
