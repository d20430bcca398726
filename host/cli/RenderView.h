// The page view kalvet-host render draws: fitted to the pages it shows, with the legend of the boxes it
// outlines, and the pages it shows as the run's report names them.
#pragma once

#include <string>

namespace host {
class DocumentBackend;
struct HostPageView;
} // namespace host

namespace cli {

struct SizeUnits;

// Scrolls a continuous view to pages `first` to `last` (from 0) and sizes it to show them whole. The
// layout centres each page on the document's widest one, so the view scrolls right to the leftmost of
// the chosen pages as well as down to the first.
void fitPages(host::HostPageView& view, int first, int last);

// Sizes the window to what the layout shows when the user gave no --size: the page (single), the pair
// (facing), or the pages of the first screen by the default height (continuous, as scrolled), each
// whole: the window reaches down to the end of the last page that screen meets, and no further.
void fitWindow(host::HostPageView& view);

// Gives the view its legend for the pages it shows. Without --size (`grow`) the window grows by a strip
// for it, so that it hides no page; with --size the strip takes the window's bottom rows, and the
// legend names the boxes of the pages left above it.
void addBoxLegend(host::HostPageView& view, host::DocumentBackend& document, const SizeUnits& units,
                  bool grow);

// Whether a page from `first` to `last` has a TrimBox of its own, which the plug-in outlines when its
// setting is on.
bool showsOwnTrimBox(host::DocumentBackend& document, int first, int last);

// The pages from `first` to `last` the view shows, as the report names them: those shown whole, then
// those shown only in part, as a --size smaller than the pages leaves them.
std::string shownPagesText(host::HostPageView& view, int first, int last, int pageCount);

} // namespace cli
