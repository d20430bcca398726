#!/usr/bin/env python3
"""Writes sample.pdf, the print job the README's main command crops.

Four pages as a prepress shop receives them: each page is a sheet larger than the finished piece,
with the artwork running 3 mm into the bleed and crop marks at the corners of the trim. Pages 1 to 3
carry their own TrimBox and BleedBox (A5 portrait, A5 portrait, DL landscape); page 4 is a plain
cover sheet without either box, which the crop leaves alone. Standard library only.
"""

import os

MM = 72 / 25.4


def art(sheet_w, sheet_h, trim, bleed, colour):
    """Content: a background running into the bleed, a frame inside the trim, crop marks outside it."""
    l, b, r, t = trim
    bl, bb, br, bt = bleed
    ops = ["q %s rg %.3f %.3f %.3f %.3f re f Q" % (colour, bl, bb, br - bl, bt - bb),
           "q 1 1 1 rg %.3f %.3f %.3f %.3f re f Q" % (l + 20, b + 20, r - l - 40, t - b - 40),
           "q 0 G 0.3 w"]
    mark, gap = 12 * MM, 3 * MM
    for x in (l, r):
        for y in (b, t):
            dy = -1 if y == b else 1
            dx = -1 if x == l else 1
            ops.append("%.3f %.3f m %.3f %.3f l S" % (x, y + dy * gap, x, y + dy * (gap + mark)))
            ops.append("%.3f %.3f m %.3f %.3f l S" % (x + dx * gap, y, x + dx * (gap + mark), y))
    ops.append("Q")
    return "\n".join(ops) + "\n"


def rect(values):
    return "[%s]" % " ".join(("%.3f" % v).rstrip("0").rstrip(".") for v in values)


def page_sizes():
    pages = []
    for trim_w, trim_h, colour in ((148, 210, "0.85 0.2 0.2"), (148, 210, "0.2 0.5 0.85"), (210, 99, "0.2 0.7 0.3")):
        w, h = trim_w * MM, trim_h * MM
        margin, bleed = 15 * MM, 3 * MM
        sheet = (w + 2 * margin, h + 2 * margin)
        trim = (margin, margin, margin + w, margin + h)
        bleed_box = (margin - bleed, margin - bleed, margin + w + bleed, margin + h + bleed)
        pages.append((sheet, trim, bleed_box, colour))
    return pages


def main():
    objects = []

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    pages_node = add(None)
    kids = []
    for (sw, sh), trim, bleed, colour in page_sizes():
        data = art(sw, sh, trim, bleed, colour)
        stream = add("<< /Length %d >>\nstream\n%sendstream" % (len(data), data))
        kids.append(add("<< /Type /Page /Parent %d 0 R /MediaBox %s /BleedBox %s /TrimBox %s /Contents %d 0 R >>"
                        % (pages_node, rect((0, 0, sw, sh)), rect(bleed), rect(trim), stream)))
    cover = "q 0.3 g 72 72 451 698 re f Q\n"
    stream = add("<< /Length %d >>\nstream\n%sendstream" % (len(cover), cover))
    kids.append(add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 595 842] /Contents %d 0 R >>"
                    % (pages_node, stream)))
    objects[catalog - 1] = "<< /Type /Catalog /Pages %d 0 R >>" % pages_node
    objects[pages_node - 1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (
        " ".join("%d 0 R" % k for k in kids), len(kids))

    out = bytearray(b"%PDF-1.7\n%\xbf\xf7\xa2\xfe\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += ("%d 0 obj\n%s\nendobj\n" % (number, body)).encode("latin-1")
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Root %d 0 R /Size %d >>\nstartxref\n%d\n%%%%EOF\n" % (catalog, len(objects) + 1, xref)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample.pdf"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
