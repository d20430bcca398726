#!/usr/bin/env python3
"""Draws the plug-in's icons as PNG files with an 8-bit palette, into this folder.

Kalvet.png: the tool button icon, 20 x 20 pixels: a page with crop marks at its trim corners.
Brnh.png:   the maker's mark for the alert boxes, 64 x 64 pixels: a red trim frame on a sheet.
Standard library only; run it again after changing a drawing and commit the PNG files.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

PALETTE = [
    (0, 0, 0),        # 0 transparent (see tRNS)
    (255, 255, 255),  # 1 paper
    (40, 40, 40),     # 2 marks
    (210, 40, 40),    # 3 trim red
    (160, 160, 160),  # 4 sheet edge
]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(name, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(struct.pack("BBB", *c) for c in PALETTE))
    png += chunk(b"tRNS", b"\x00")
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def canvas(size):
    return [[0] * size for _ in range(size)]


def rect(pixels, left, top, right, bottom, colour, fill=False):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if fill or y in (top, bottom) or x in (left, right):
                pixels[y][x] = colour


def tool_icon():
    p = canvas(20)
    rect(p, 5, 4, 14, 15, 1, fill=True)   # the trimmed page
    rect(p, 5, 4, 14, 15, 3)              # its trim edge
    for x, y, dx, dy in ((5, 4, -1, -1), (14, 4, 1, -1), (5, 15, -1, 1), (14, 15, 1, 1)):
        for i in range(2, 5):             # crop marks outside each corner
            p[y][x + dx * i] = 2
            p[y + dy * i][x] = 2
    return p


def alert_icon():
    p = canvas(64)
    rect(p, 6, 4, 57, 59, 4, fill=True)   # the sheet
    rect(p, 7, 5, 56, 58, 1, fill=True)
    for i in range(2):                     # a trim frame two pixels wide
        rect(p, 14 + i, 12 + i, 49 - i, 51 - i, 3)
    for x0, y0 in ((14, 12), (49, 12), (14, 51), (49, 51)):
        for i in range(3, 8):
            sx = -1 if x0 == 14 else 1
            sy = -1 if y0 == 12 else 1
            p[y0][x0 + sx * i] = 2
            p[y0 + sy * i][x0] = 2
    return p


if __name__ == "__main__":
    write_png("Kalvet.png", tool_icon())
    write_png("Brnh.png", alert_icon())
