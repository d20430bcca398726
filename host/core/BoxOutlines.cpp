#include "BoxOutlines.h"

#include "PageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

const BoxColour kBoxColours[5] = {
    {"MediaBox", Rgb{0x80, 0x80, 0x80}}, {"CropBox", Rgb{0x00, 0x00, 0x00}},
    {"BleedBox", Rgb{0x00, 0x00, 0xFF}}, {"TrimBox", Rgb{0x00, 0xA0, 0x00}},
    {"ArtBox", Rgb{0xFF, 0x80, 0x00}},
};

namespace {

// The legend's text: near black, and so told apart from the CropBox's black swatch.
const Rgb kLegendText{0x20, 0x20, 0x20};
const Rgb kLegendEdge{0x40, 0x40, 0x40};
const Rgb kLegendPaper{0xFF, 0xFF, 0xFF};

// Fills `rect` where it meets `clip`.
void fillWithin(ViewSurface& surface, AVDevRect rect, const AVDevRect& clip, Rgb colour) {
    rect.left = std::max(rect.left, clip.left);
    rect.top = std::max(rect.top, clip.top);
    rect.right = std::min(rect.right, clip.right);
    rect.bottom = std::min(rect.bottom, clip.bottom);
    if (rect.left < rect.right && rect.top < rect.bottom)
        surface.fill(rect, colour);
}

// A frame `width` pixels wide on the pixels just inside `rect` (right and bottom exclusive); a
// rectangle without width or height is a line that wide.
void frame(ViewSurface& surface, const AVDevRect& rect, int width, const AVDevRect& clip, Rgb colour) {
    const int right = std::max(rect.right, rect.left + width);
    const int bottom = std::max(rect.bottom, rect.top + width);
    fillWithin(surface, AVDevRect{rect.left, rect.top, right, rect.top + width}, clip, colour);
    fillWithin(surface, AVDevRect{rect.left, bottom - width, right, bottom}, clip, colour);
    fillWithin(surface, AVDevRect{rect.left, rect.top, rect.left + width, bottom}, clip, colour);
    fillWithin(surface, AVDevRect{right - width, rect.top, right, bottom}, clip, colour);
}

// Glyphs of five by seven dots for the characters of the legend, row by row from the top: capitals and
// digits fill the seven rows, small letters the lower five, and "p" hangs two rows below the line.
struct Glyph {
    char character;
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
    {'p', {"####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}}, // two rows lower: see drawText
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
};

// The legend's measures in dots; each is `scale` pixels.
constexpr int kMargin = 4;     // around the lines, inside the legend's edge
constexpr int kSwatch = 7;     // the swatch's side, as tall as a letter
constexpr int kSwatchGap = 4;  // between the swatch and the text
constexpr int kAdvance = 6;    // a letter and the dot after it
constexpr int kLinePitch = 11; // a line of seven dots and the space below it

// `text` with its top-left corner at (x, y), `scale` pixels a dot.
void drawText(ViewSurface& surface, int x, int y, const std::string& text, int scale, const AVDevRect& clip) {
    for (char character : text) {
        for (const Glyph& glyph : kGlyphs) {
            if (glyph.character != character)
                continue;
            const int top = y + (character == 'p' ? 2 * scale : 0);
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (glyph.rows[row][column] == '#')
                        fillWithin(surface,
                                   AVDevRect{x + column * scale, top + row * scale, x + (column + 1) * scale,
                                             top + (row + 1) * scale},
                                   clip, kLegendText);
        }
        x += kAdvance * scale;
    }
}

} // namespace

bool pageGivesBox(DocumentBackend& document, int index, const char* box) {
    if (std::strcmp(box, "MediaBox") == 0)
        return true;
    const BoxEntry entry = document.findBox(index, box);
    if (std::strcmp(box, "CropBox") == 0)
        return entry.source != BoxEntry::Source::missing;
    return entry.source == BoxEntry::Source::own;
}

int boxOutlineWidth(double zoom) {
    return std::max(2, static_cast<int>(std::lround(zoom)));
}

void drawBoxOutlines(DocumentBackend& document, int index, const Affine& toDevice, int width,
                     ViewSurface& surface, const AVDevRect& clip) {
    for (const BoxColour& box : kBoxColours) {
        try {
            if (!pageGivesBox(document, index, box.box))
                continue;
            frame(surface, rectToDevice(toDevice, resolvePageBox(document, index, box.box).rect), width, clip,
                  box.colour);
        } catch (const std::exception&) {
            // A box that cannot be read has no outline; boxes and check name it.
        }
    }
}

int BoxLegend::width() const {
    size_t longest = 0;
    for (const BoxLegendLine& line : lines)
        longest = std::max(longest, line.text.size());
    if (lines.empty())
        return 0;
    // The last letter's trailing dot is the margin's first.
    return scale * (kMargin + kSwatch + kSwatchGap + kAdvance * static_cast<int>(longest) - 1 + kMargin);
}

int BoxLegend::height() const {
    if (lines.empty())
        return 0;
    return scale * (kMargin + kLinePitch * static_cast<int>(lines.size()));
}

int boxLegendScale(double zoom) {
    return std::max(1, static_cast<int>(std::lround(2 * zoom)));
}

void drawBoxLegend(ViewSurface& surface, const BoxLegend& legend, int rows, Rgb background) {
    const AVDevRect whole{0, 0, surface.width(), surface.height()};
    fillWithin(surface, AVDevRect{0, surface.height() - rows, surface.width(), surface.height()}, whole,
               background);
    if (legend.lines.empty())
        return;
    const int s = legend.scale;
    const int left = 0, top = surface.height() - legend.height();
    const AVDevRect panel{left, top, left + legend.width(), top + legend.height()};
    fillWithin(surface, panel, whole, kLegendPaper);
    frame(surface, panel, 1, whole, kLegendEdge);
    int y = top + kMargin * s;
    for (const BoxLegendLine& line : legend.lines) {
        const int x = left + kMargin * s;
        fillWithin(surface, AVDevRect{x, y, x + kSwatch * s, y + kSwatch * s}, whole,
                   kBoxColours[line.box].colour);
        drawText(surface, x + (kSwatch + kSwatchGap) * s, y, line.text, s, whole);
        y += kLinePitch * s;
    }
}

} // namespace host
