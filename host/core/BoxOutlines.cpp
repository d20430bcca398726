#include "BoxOutlines.h"

#include "PageBoxes.h"

#include <algorithm>
#include <cstring>

namespace host {

const BoxColour kBoxColours[5] = {
    {"MediaBox", Rgb{0x80, 0x80, 0x80}}, {"CropBox", Rgb{0x00, 0x00, 0x00}},
    {"BleedBox", Rgb{0x00, 0x00, 0xFF}}, {"TrimBox", Rgb{0x00, 0xA0, 0x00}},
    {"ArtBox", Rgb{0xFF, 0x80, 0x00}},
};

namespace {

// Fills `rect` where it meets `clip`.
void fillWithin(ViewSurface& surface, AVDevRect rect, const AVDevRect& clip, Rgb colour) {
    rect.left = std::max(rect.left, clip.left);
    rect.top = std::max(rect.top, clip.top);
    rect.right = std::min(rect.right, clip.right);
    rect.bottom = std::min(rect.bottom, clip.bottom);
    if (rect.left < rect.right && rect.top < rect.bottom)
        surface.fill(rect, colour);
}

// A one-pixel frame on the pixels just inside `rect` (right and bottom exclusive); a rectangle without
// width or height is a line.
void frame(ViewSurface& surface, const AVDevRect& rect, const AVDevRect& clip, Rgb colour) {
    const int right = std::max(rect.right, rect.left + 1), bottom = std::max(rect.bottom, rect.top + 1);
    fillWithin(surface, AVDevRect{rect.left, rect.top, right, rect.top + 1}, clip, colour);
    fillWithin(surface, AVDevRect{rect.left, bottom - 1, right, bottom}, clip, colour);
    fillWithin(surface, AVDevRect{rect.left, rect.top, rect.left + 1, bottom}, clip, colour);
    fillWithin(surface, AVDevRect{right - 1, rect.top, right, bottom}, clip, colour);
}

// Whether page `index` gives `box`: the MediaBox always (a reader takes US Letter without one), the
// CropBox its own or inherited, the others only its own.
bool pageGives(DocumentBackend& document, int index, const char* box) {
    if (std::strcmp(box, "MediaBox") == 0)
        return true;
    const BoxEntry entry = document.findBox(index, box);
    if (std::strcmp(box, "CropBox") == 0)
        return entry.source != BoxEntry::Source::missing;
    return entry.source == BoxEntry::Source::own;
}

// Glyphs of five by seven pixels for the letters of the five box names, row by row from the top.
struct Glyph {
    char letter;
    const char* rows[7];
};
const Glyph kGlyphs[] = {
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
};

// `text` with its top-left corner at (x, y), six pixels a letter.
void drawText(ViewSurface& surface, int x, int y, const char* text, Rgb colour) {
    for (; *text != '\0'; ++text, x += 6)
        for (const Glyph& glyph : kGlyphs) {
            if (glyph.letter != *text)
                continue;
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (glyph.rows[row][column] == '#')
                        surface.fill(AVDevRect{x + column, y + row, x + column + 1, y + row + 1}, colour);
        }
}

} // namespace

void drawBoxOutlines(DocumentBackend& document, int index, const Affine& toDevice, ViewSurface& surface,
                     const AVDevRect& clip) {
    for (const BoxColour& box : kBoxColours) {
        try {
            if (!pageGives(document, index, box.box))
                continue;
            frame(surface, rectToDevice(toDevice, resolvePageBox(document, index, box.box).rect), clip,
                  box.colour);
        } catch (const std::exception&) {
            // A box that cannot be read has no outline; boxes and check name it.
        }
    }
}

void drawBoxLegend(ViewSurface& surface) {
    const int left = 0, top = surface.height() - kBoxLegendHeight;
    const AVDevRect panel{left, top, left + kBoxLegendWidth, top + kBoxLegendHeight};
    const AVDevRect whole{0, 0, surface.width(), surface.height()};
    fillWithin(surface, panel, whole, Rgb{0xFF, 0xFF, 0xFF});
    frame(surface, panel, whole, Rgb{0x40, 0x40, 0x40});
    int y = top + 4;
    for (const BoxColour& box : kBoxColours) {
        fillWithin(surface, AVDevRect{left + 4, y, left + 11, y + 7}, whole, box.colour);
        drawText(surface, left + 15, y, box.box, Rgb{0x00, 0x00, 0x00});
        y += 11;
    }
}

} // namespace host
