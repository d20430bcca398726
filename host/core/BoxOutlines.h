// The host's own outlines of a page's five boxes, drawn into the page view when asked (render --boxes),
// apart from anything a plug-in draws: each box the page gives in the colour prepress viewers use for
// it, and a legend naming the boxes outlined, with their sizes.
//   MediaBox  grey   #808080
//   CropBox   black  #000000
//   BleedBox  blue   #0000FF
//   TrimBox   green  #00A000
//   ArtBox    orange #FF8000   (red is left to the plug-in's own TrimBox outline)
#pragma once

#include "DocumentBackend.h"
#include "host/render/PageLayout.h"
#include "host/render/ViewSurface.h"

#include <string>
#include <vector>

namespace host {

struct BoxColour {
    const char* box;
    Rgb colour;
};
// The boxes in the order they are drawn (the outer first, so that an inner box lying on an outer one's
// edge shows), with their colours.
extern const BoxColour kBoxColours[5];

// Whether page `index` gives `box`, and so has it outlined and named in the legend: the MediaBox always
// (without one, a reader takes US Letter), the CropBox when it has one (its own or inherited), the
// BleedBox, TrimBox and ArtBox only when it has its own (a box that defaults to another is not drawn
// again). Raises for an entry that cannot be read.
bool pageGivesBox(DocumentBackend& document, int index, const char* box);

// How wide the outlines are at `zoom`, in device pixels: a point, and never less than two pixels, so
// that each colour can be told at a glance.
int boxOutlineWidth(double zoom);

// Outlines, `width` pixels wide on the pixels just inside each box, each box page `index` gives (see
// pageGivesBox), as the host reports it (within the MediaBox), through `toDevice`, inside `clip`. A box
// whose entry cannot be read is left out.
void drawBoxOutlines(DocumentBackend& document, int index, const Affine& toDevice, int width,
                     ViewSurface& surface, const AVDevRect& clip);

// The legend: a line for each box outlined on the pages shown, its colour's swatch and its text (the
// box's name and sizes). Its letters are drawn dot by dot, `scale` pixels a dot, so the legend reads
// the same on every platform and grows with the zoom as the pages do. The letters of the box and unit
// names, the digits, the decimal point and comma, "x", "/" and the space are drawn; another character is
// left blank.
struct BoxLegendLine {
    int box = 0; // in kBoxColours
    std::string text;
};
struct BoxLegend {
    std::vector<BoxLegendLine> lines;
    int scale = 1;
    // Its size in pixels; 0 by 0 without lines.
    int width() const;
    int height() const;
};

// The legend's scale at `zoom`: letters about as tall as capitals of 14 points on the page, never less
// than seven pixels.
int boxLegendScale(double zoom);

// Draws `legend` over the strip of `rows` pixels at the surface's bottom: the strip in `background`, the
// legend on white at its bottom-left corner.
void drawBoxLegend(ViewSurface& surface, const BoxLegend& legend, int rows, Rgb background);

} // namespace host
