#!/usr/bin/env python3
"""Converts the 32-bit BMP pictures the message box tests write into PNG files for viewing.

Usage: bmp-to-png.py PICTURE.bmp [OUT.png]   (OUT defaults to PICTURE.png)
"""
import struct
import sys
import zlib


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 32:
        sys.exit(f"{path}: {bits}-bit pixels; only 32-bit pictures are converted")
    rows = []
    for row in range(abs(height)):
        start = offset + row * width * 4
        pixels = data[start:start + width * 4]
        rgb = bytearray()
        for x in range(width):
            blue, green, red = pixels[4 * x:4 * x + 3]
            rgb += bytes((red, green, blue))
        rows.append(bytes(rgb))
    if height > 0:  # rows stored bottom to top
        rows.reverse()
    return width, abs(height), rows


def png_chunk(kind, payload):
    return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(png_chunk(b"IHDR", header))
        out.write(png_chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(png_chunk(b"IEND", b""))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source = sys.argv[1]
    target = sys.argv[2] if len(sys.argv) == 3 else source.rsplit(".", 1)[0] + ".png"
    write_png(target, *read_bmp(source))


if __name__ == "__main__":
    main()
