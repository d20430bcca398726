#include "RenderCommand.h"

#include "BoxTable.h"
#include "Deadline.h"
#include "Options.h"
#include "Session.h"
#include "TextWidth.h"
#include "Warnings.h"

#include "host/core/BoxOutlines.h"
#include "host/core/PageBoxes.h"
#include "host/core/PageViews.h"
#include "host/core/Translation.h"
#include "host/core/mac/ScriptedDesktop.h"
#include "host/parse/PageRange.h"
#include "host/pdf/MuPdfLimits.h"
#include "plugin/CommandList.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <vector>

namespace cli {

using namespace host;

namespace {

// The extent of `places` in layout pixels.
struct Extent {
    double left = 0, top = 0, right = 0, bottom = 0;
};

Extent extentOf(const std::vector<PagePlace>& places, size_t first, size_t last) {
    Extent extent{places[first].left, places[first].top, 0, 0};
    for (size_t i = first; i <= last; ++i) {
        extent.left = std::min(extent.left, places[i].left);
        extent.top = std::min(extent.top, places[i].top);
        extent.right = std::max(extent.right, places[i].left + places[i].width);
        extent.bottom = std::max(extent.bottom, places[i].top + places[i].height);
    }
    return extent;
}

// Scrolls a continuous view to pages `first` to `last` (from 0) and sizes it to show them whole. The
// layout centres each page on the document's widest one, so the view scrolls right to the leftmost of
// the chosen pages as well as down to the first.
void fitPages(HostPageView& view, int first, int last) {
    view.state.layout = PageLayout::continuous;
    view.state.width = 16; // lay out as narrow as can be, then size to what the pages need
    readPageGeometry(view, first, last);
    layOutView(view);
    const Extent extent = extentOf(view.places, static_cast<size_t>(first), static_cast<size_t>(last));
    view.state.scrollX = static_cast<int>(extent.left - kPageGap);
    view.state.scrollY = static_cast<int>(extent.top - kPageGap);
    view.state.width = static_cast<int>(std::ceil(extent.right - extent.left + 2 * kPageGap));
    view.state.height = static_cast<int>(std::ceil(extent.bottom - extent.top + 2 * kPageGap));
    view.laidOut = false;
}

// Sizes the window to what the layout shows when the user gave no --size: the page (single), the pair
// (facing), or the pages of the first screen by the default height (continuous, as scrolled), each
// whole: the window reaches down to the end of the last page that screen meets, and no further.
void fitWindow(HostPageView& view) {
    const int defaultHeight = view.state.height;
    view.state.width = 16;
    if (view.state.layout != PageLayout::continuous)
        view.state.height = 16;
    layOutView(view);
    if (!view.places.empty()) {
        const Extent extent = extentOf(view.places, 0, view.places.size() - 1);
        double width = extent.right + kPageGap;
        if (view.state.layout == PageLayout::facing) {
            // The spine sits in the window's middle: as much room on its right as on its left.
            const PagePlace& left = view.places.front();
            const double spine = left.left + left.width + kPageGap / 2;
            width = 2 * std::max(spine, extent.right + kPageGap - spine);
        }
        view.state.width = static_cast<int>(std::ceil(width));
        if (view.state.layout == PageLayout::continuous) {
            // In device pixels, as the pages are drawn: the next page starts one gap further down, on the
            // row just below the window.
            int bottom = 0;
            for (const PagePlace& place : view.places) {
                const AVDevRect rect = placeToDevice(place, view.state);
                if (rect.top < defaultHeight && rect.bottom > 0)
                    bottom = std::max(bottom, rect.bottom);
            }
            view.state.height = bottom > 0 ? bottom + static_cast<int>(kPageGap) : defaultHeight;
        } else {
            view.state.height = static_cast<int>(std::ceil(extent.bottom + kPageGap));
        }
    }
    // Placed again for the window's size from the geometry just read, without reading every page again.
    view.places = layoutPages(view.geometry, view.state);
}

// The colours of kBoxColours as the run's report names them.
const char* const kBoxColourNames[5] = {N_("grey"), N_("black"), N_("blue"), N_("green"), N_("orange")};

// At most this many sizes of one box in the legend; more are "...".
constexpr size_t kLegendSizes = 3;

// The legend of the boxes outlined on pages `first` to `last` (from 0): a line for each box one of them
// gives, in the order of kBoxColours, with its width and height as the page is seen (swapped on a page
// turned by a quarter) in `units`. Where the pages give a box in different sizes, each size is listed
// once, in page order. The box's name is padded so that the sizes line up.
BoxLegend boxLegendOf(DocumentBackend& document, int first, int last, const SizeUnits& units, double zoom) {
    BoxLegend legend;
    legend.scale = boxLegendScale(zoom);
    for (int box = 0; box < 5; ++box) {
        const char* name = kBoxColours[box].box;
        std::vector<std::string> sizes;
        for (int page = first; page <= last; ++page) {
            try {
                if (!pageGivesBox(document, page, name))
                    continue;
                const ASFixedRect rect = resolvePageBox(document, page, name).rect;
                double width = doubleFromFixed(rect.right) - doubleFromFixed(rect.left);
                double height = doubleFromFixed(rect.top) - doubleFromFixed(rect.bottom);
                const int rotate = document.pageRotation(page);
                if (rotate % 90 == 0 && rotate / 90 % 2 != 0)
                    std::swap(width, height);
                const std::string size =
                    sizeText(width, units) + " x " + sizeText(height, units) + " " + units.name;
                if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
                    sizes.push_back(size);
            } catch (const std::exception&) {
                // A box that cannot be read is not outlined either; boxes and check name it.
            }
        }
        if (sizes.empty())
            continue;
        std::string text = name;
        text.resize(9, ' ');
        for (size_t i = 0; i < sizes.size() && i <= kLegendSizes; ++i)
            text += (i > 0 ? " / " : "") + (i < kLegendSizes ? sizes[i] : std::string("..."));
        legend.lines.push_back(BoxLegendLine{box, text});
    }
    return legend;
}

// Gives the view its legend for the pages it shows. Without --size (`grow`) the window grows by a strip
// for it, so that it hides no page; with --size the strip takes the window's bottom rows, and the
// legend names the boxes of the pages left above it.
void addBoxLegend(HostPageView& view, DocumentBackend& document, const SizeUnits& units, bool grow) {
    int first = 0, last = -1;
    visiblePages(view, first, last);
    view.boxLegend = boxLegendOf(document, first, last, units, view.state.zoom);
    view.legendRows = view.boxLegend.height();
    if (grow) {
        view.state.height += view.legendRows;
        view.state.width = std::max(view.state.width, view.boxLegend.width());
        return;
    }
    // The strip keeps the height of the legend of every page the whole window would show; the pages
    // above it have no more boxes, and maybe fewer.
    view.legendRows = std::min(view.legendRows, view.state.height);
    view.laidOut = false;
    visiblePages(view, first, last);
    view.boxLegend = boxLegendOf(document, first, last, units, view.state.zoom);
}

// Whether a page from `first` to `last` has a TrimBox of its own, which the plug-in outlines when its
// setting is on.
bool showsOwnTrimBox(DocumentBackend& document, int first, int last) {
    for (int page = first; page <= last; ++page) {
        try {
            if (document.findBox(page, "TrimBox").source == BoxEntry::Source::own)
                return true;
        } catch (const std::exception&) {
            // A page that cannot be read has no outline to miss.
        }
    }
    return false;
}

// A settings folder of this run's own for the plug-in, which keeps its settings under XDG_CONFIG_HOME:
// a new temporary folder becomes XDG_CONFIG_HOME for as long as the object lives, and is removed with
// what the plug-in saved in it. The user's user-dirs.dirs is copied into it, so that the plug-in still
// finds the user's documents folder where it was.
class RunOwnSettingsFolder {
  public:
    RunOwnSettingsFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kalvet-settings-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error(translated("cannot make a settings folder for --overlay"));
        mFolder = pattern;
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (config != nullptr) {
            mHadConfig = true;
            mOldConfig = config;
        }
        const std::string userConfig = config != nullptr && config[0] == '/' ? std::string(config)
                                       : home != nullptr                     ? std::string(home) + "/.config"
                                                                             : std::string();
        std::error_code ignored;
        if (!userConfig.empty())
            std::filesystem::copy_file(userConfig + "/user-dirs.dirs", mFolder + "/user-dirs.dirs", ignored);
        setenv("XDG_CONFIG_HOME", mFolder.c_str(), 1);
    }
    ~RunOwnSettingsFolder() {
        if (mHadConfig)
            setenv("XDG_CONFIG_HOME", mOldConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    RunOwnSettingsFolder(const RunOwnSettingsFolder&) = delete;
    RunOwnSettingsFolder& operator=(const RunOwnSettingsFolder&) = delete;

  private:
    std::string mFolder, mOldConfig;
    bool mHadConfig = false;
};

// Turns the plug-in's TrimBox outline on through its own "Show TrimBox" command, as a person would.
// False, with the reason told, when the command is missing or does not leave it on.
bool turnOverlayOn(Host& hostApp) {
    const KalvetCommand& show = kKalvetCommands[kShowTrimBoxCommand];
    HostMenuItem* item = hostApp.findMenuItem(show.itemName);
    if (item == nullptr) {
        tellError(formatted(translated("the plug-in offers no \"{1}\" menu item"), {show.englishTitle}));
        return false;
    }
    if (hostApp.isMenuItemMarked(item))
        return true;
    ScriptedDesktop desktop; // a box the plug-in shows is answered, not waited for
    const size_t caughtBefore = hostApp.caughtExceptions().size();
    hostApp.executeMenuItem(item);
    if (hostApp.caughtExceptions().size() == caughtBefore && desktop.alerts().empty() &&
        hostApp.isMenuItemMarked(item))
        return true;
    tellError(translated("render: --overlay: the plug-in's \"Show TrimBox\" did not turn its outline on"));
    return false;
}

// Writes the view as a PNG file at `output`; "-" is standard output, through a temporary file.
void writeView(ViewSurface& surface, const std::string& output) {
    if (output != "-")
        return surface.writePng(output);
    char path[] = "/tmp/kalvet-view-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0)
        throw std::runtime_error(translated("cannot make a temporary file for standard output"));
    close(descriptor);
    try {
        surface.writePng(path);
        std::ifstream png(path, std::ios::binary);
        data() << png.rdbuf();
        data().flush();
    } catch (...) {
        std::remove(path);
        throw;
    }
    std::remove(path);
    if (!data())
        throw std::runtime_error(translated("cannot write to standard output"));
}

// The pages from `first` to `last` the view shows, as the report names them: those shown whole, then
// those shown only in part, as a --size smaller than the pages leaves them.
std::string shownPagesText(HostPageView& view, int first, int last, int pageCount) {
    const int rows = view.state.height - (view.outlinesBoxes ? view.legendRows : 0);
    std::vector<int> whole, partly;
    for (int page = first; page <= last; ++page) {
        const AVDevRect area = pageArea(view, page);
        const bool isWhole =
            area.left >= 0 && area.top >= 0 && area.right <= view.state.width && area.bottom <= rows;
        (isWhole ? whole : partly).push_back(page);
    }
    const std::string count = std::to_string(pageCount);
    std::string text;
    if (whole.empty())
        text = partly.empty() ? translated("no page visible") : translated("no page whole");
    else if (whole.size() == 1)
        text = formatted(translated("page {1} of {2}"), {std::to_string(whole.front() + 1), count});
    else if (whole.back() - whole.front() + 1 == static_cast<int>(whole.size()))
        text = formatted(translated("pages {1} to {2} of {3}"),
                         {std::to_string(whole.front() + 1), std::to_string(whole.back() + 1), count});
    else
        text = formatted(translated("{1} of {2}"), {pagesText(whole), count});
    if (!partly.empty())
        text += formatted(translatedPlural("; page {1} only in part", "; pages {1} only in part",
                                           static_cast<long>(partly.size())),
                          {rangesText(partly)});
    return text;
}

// Refuses an output named as another kind of file than PNG, the one kind render writes: "view.jpg"
// would hold PNG bytes under a name that says JPEG. A name without an extension says nothing, and is
// written; so is standard output.
void checkOutputName(const std::string& output) {
    if (output == "-")
        return;
    std::string extension = std::filesystem::path(output).extension().string();
    for (char& character : extension)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    if (extension.size() > 1 && extension != ".png")
        throw UsageError(formatted(
            translated("render: -o {1}: render writes PNG files only; name the output .png (or - for "
                       "standard output)"),
            {output}));
}

int renderDocument(Session& session) {
    const Options& options = session.options;
    const RenderSettings& render = options.render;
    const std::string& input = options.arguments[1];
    checkOutputName(options.output);
    // The limits hold from here: opening a file is work too.
    const std::size_t budget = static_cast<std::size_t>(render.maxMemoryMb) * 1024 * 1024;
    if (budget > 0)
        limitMuPdfMemory(budget);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", render.timeout);
    const std::string timedOut = formatted(
        translated("render: {1}: not drawn within {2} s (--timeout); nothing written"), {input, seconds});
    Deadline deadline(render.timeout, "kalvet-host: " + timedOut + "\n", kLimitReached);
    // A desktop application runs in the user's locale, numeric formatting included; so does this one.
    std::setlocale(LC_ALL, "");
    Host& hostApp = session.host;
    hostApp.trace().setEnabled(false);
    std::unique_ptr<RunOwnSettingsFolder> ownSettings;
    if (render.overlay)
        ownSettings = std::make_unique<RunOwnSettingsFolder>();
    if (!session.loadPlugin())
        return kPluginError;
    if (render.overlay && !turnOverlayOn(hostApp))
        return kPluginError;
    std::unique_ptr<DocumentBackend> document = session.open(input);
    if (!document)
        return kDocumentError;
    tellWarnings(input, document->notices());
    const int pageCount = document->pageCount();
    leaveLastDocument(session.options, *document); // the one document of the run
    HostWindow* window = hostApp.openDocument(std::move(document), input);
    HostPageView& view = window->pageView;
    if (!render.box.empty())
        view.shownBox = render.box.c_str();
    view.outlinesBoxes = render.boxes;
    hostApp.trace().setEnabled(options.trace);
    if (!options.pages.empty()) {
        std::vector<int> pages;
        std::string error;
        if (!resolvePageRange(options.pages, pageCount, pages, error))
            throw UsageError(formatted(translated("render: {1}"), {error}));
        for (size_t i = 1; i < pages.size(); ++i)
            if (pages[i] != pages[0] + static_cast<int>(i))
                pages.clear();
        if (pages.empty())
            throw UsageError(formatted(translated("render: --pages {1} is not one run of pages in order; the "
                                                  "view shows consecutive pages, such as 2-5"),
                                       {options.pages}));
        fitPages(view, pages.front(), pages.back());
    } else if (view.state.shownPage >= pageCount && pageCount > 0) {
        throw UsageError(formatted(translatedPlural("render: the document has {1} page",
                                                    "render: the document has {1} pages", pageCount),
                                   {std::to_string(pageCount)}));
    } else {
        if (view.state.layout == PageLayout::continuous) {
            // Scrolled to the page first, so that the window fits the pages it then shows.
            layOutView(view);
            if (!view.places.empty())
                view.state.scrollY =
                    static_cast<int>(view.places[static_cast<size_t>(view.state.shownPage)].top - kPageGap);
            view.laidOut = false;
        }
        if (!render.sized)
            fitWindow(view);
    }
    // The window was fitted to the pages shown unless --size gave it; --pages fits it always.
    const bool fitted = !options.pages.empty() || !render.sized;
    if (render.boxes)
        addBoxLegend(view, *window->document->backend, session.units, fitted);
    const std::string noMemory =
        formatted(translated("render: {1}: drawing needs more than {2} MB (--max-memory); nothing written"),
                  {input, std::to_string(render.maxMemoryMb)});
    if (budget > 0) {
        // The view's pixels come out of the same budget as MuPDF's memory.
        const std::size_t pixels =
            static_cast<std::size_t>(view.state.width) * static_cast<std::size_t>(view.state.height) * 4;
        if (pixels >= budget) {
            tellError(noMemory);
            return kLimitReached;
        }
        limitMuPdfMemory(budget - pixels);
    }
    const size_t caughtBefore = hostApp.caughtExceptions().size();
    hostApp.drawWindow(window);
    deadline.finish();
    if (renderingStopped()) {
        tellError(timedOut);
        return kLimitReached;
    }
    if (muPdfMemoryRanOut()) {
        tellError(noMemory);
        return kLimitReached;
    }
    for (size_t i = caughtBefore; i < hostApp.caughtExceptions().size(); ++i)
        tellError(formatted(translated("{1} raised: {2}"),
                            {hostApp.caughtExceptions()[i].callback, hostApp.caughtExceptions()[i].message}));
    try {
        writeView(*view.surface, options.output);
    } catch (const std::exception& failure) {
        tellError(failure.what());
        return kSaveError;
    }
    session.printTrace();
    int first = 0, last = -1;
    visiblePages(view, first, last);
    // With --boxes the host outlines the TrimBox itself: its green outline is there without the plug-in's.
    if (!render.boxes && view.outlinesDrawn == 0 && showsOwnTrimBox(*window->document->backend, first, last))
        tellNote(translated(
            "no TrimBox outline was drawn: the plug-in's \"Show TrimBox\" setting is off "
            "(render --overlay shows it for one run; kalvet-host choose \"Edit > Kalvet > Show TrimBox\" "
            "turns it on)"));
    const std::string shownOutput = options.output == "-" ? translated("standard output") : options.output;
    std::ostream& out = results();
    out << formatted(translated("wrote {1}: {2} x {3} pixels, "),
                     {shownOutput, std::to_string(view.state.width), std::to_string(view.state.height)});
    out << shownPagesText(view, first, last, pageCount) << "\n";
    for (const BoxLegendLine& line : view.boxLegend.lines)
        out << "  " << formatted(translated("{1} ({2})"), {line.text, translated(kBoxColourNames[line.box])})
            << "\n";
    return kOk;
}

} // namespace

int runRenderCommand(Session& session) {
    // Laying out and drawing the view raise for what the file or the options make impossible (a page
    // whose CropBox is no box, a view too large to make): a message and exit 2, never an abort.
    try {
        return renderDocument(session);
    } catch (const UsageError&) {
        throw;
    } catch (const std::exception& failure) {
        tellError(formatted(translated("render: {1}: {2}"), {session.options.arguments[1], failure.what()}));
        return kDocumentError;
    }
}

} // namespace cli
