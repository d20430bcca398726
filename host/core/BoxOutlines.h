// The host's own outlines of a page's five boxes, drawn into the page view when asked (render --boxes),
// apart from anything a plug-in draws: each box the page gives in the colour prepress viewers use for
// it, and a small legend naming the colours.
//   MediaBox  grey   #808080
//   CropBox   black  #000000
//   BleedBox  blue   #0000FF
//   TrimBox   green  #00A000
//   ArtBox    orange #FF8000   (red is left to the plug-in's own TrimBox outline)
#pragma once

#include "DocumentBackend.h"
#include "host/render/PageLayout.h"
#include "host/render/ViewSurface.h"

namespace host {

struct BoxColour {
    const char* box;
    Rgb colour;
};
// The boxes in the order they are drawn (the outer first, so that an inner box lying on an outer one's
// edge shows), with their colours.
extern const BoxColour kBoxColours[5];

// Outlines, one pixel wide, each box page `index` gives: the MediaBox (without one, the US Letter a
// reader takes), the CropBox when it has one (its own or inherited), and the BleedBox, TrimBox and ArtBox
// when it has its own; each as the host reports it (within the MediaBox), through `toDevice`, inside
// `clip`. A box whose entry cannot be read is left out.
void drawBoxOutlines(DocumentBackend& document, int index, const Affine& toDevice, ViewSurface& surface,
                     const AVDevRect& clip);

// The legend's size in pixels, and the legend itself at the window's bottom-left corner: a swatch and
// the box's name for each box, on white.
constexpr int kBoxLegendWidth = 70;
constexpr int kBoxLegendHeight = 63;
void drawBoxLegend(ViewSurface& surface);

} // namespace host
