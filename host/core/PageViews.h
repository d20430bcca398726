// What the host does with a page view: lay out its pages, convert page space to device pixels, and
// draw it, ending with the did-draw notification.
#pragma once

#include "HostModel.h"

namespace host {

class Host;

// Lays the document's pages out afresh for the view's state, reading the geometry of the pages the
// layout shows (single page and facing: the page or pair; continuous: the pages that meet the window).
void layOutView(HostPageView& view);
// Reads the geometry of pages `first` to `last` (from 0, clamped to the document) where the view has
// not read it yet, so that a layout places them as they are.
void readPageGeometry(HostPageView& view, int first, int last);
// The transform from page `index`'s user space to the view's device pixels. A page the layout does not
// show (single page and facing show one page or pair) is placed where the layout's first page is.
Affine pageTransform(HostPageView& view, int index);
// Where page `index` shows in the view: its crop box in device pixels, as the page is drawn.
AVDevRect pageArea(HostPageView& view, int index);
// The first and last page whose place meets the view's window; first > last when none does.
void visiblePages(HostPageView& view, int& first, int& last);

// Draws the view: the background, each visible page white with its edge and (where the store has a
// renderer) its contents; then every procedure registered for the did-draw notification is called with
// the view, each at the host's callback boundary, while the view's surface can be lent.
void drawPageView(Host& host, HostPageView& view);

// The view's colour as device RGB: gray or RGB components, 16.16 fixed point, clamped to 0..1.
Rgb deviceColour(const PDColorValueRec& colour);

} // namespace host
