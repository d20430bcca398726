#include "RenderCommand.h"
#include "Deadline.h"
#include "Options.h"
#include "PageRange.h"
#include "Warnings.h"

#include "host/core/PageViews.h"
#include "host/core/Translation.h"
#include "host/core/PluginLoader.h"
#include "host/pdf/MuPdfLimits.h"
#include "host/pdf/PdfDocument.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace cli {

using namespace host;

namespace {

bool parseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

bool parseWholeNumber(const std::string& text, int& value) {
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || parsed < 0 || parsed > 1000000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parsePair(const std::string& text, char separator, int& first, int& second) {
    size_t at = text.find(separator);
    return at != std::string::npos && parseWholeNumber(text.substr(0, at), first) &&
           parseWholeNumber(text.substr(at + 1), second);
}

struct RenderOptions {
    ViewState view;
    std::string pages;  // --pages, "" when not given
    bool sized = false; // --size given; otherwise the window fits what the layout shows
    int units = 0;
    double timeout = 0;   // --timeout in seconds; 0: none
    long maxMemoryMb = 0; // --max-memory in megabytes; 0: none
};

bool parseRenderOptions(const std::vector<std::string>& options, RenderOptions& parsed, std::string& error) {
    parsed.view.width = 900;
    parsed.view.height = 1000;
    int shownPage = 1;
    for (const std::string& option : options) {
        size_t equals = option.find('=');
        const std::string name = option.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : option.substr(equals + 1);
        bool ok = true;
        if (name == "--layout") {
            ok = value == "single" || value == "continuous" || value == "facing";
            parsed.view.layout = value == "continuous" ? PageLayout::continuous
                                 : value == "facing"   ? PageLayout::facing
                                                       : PageLayout::singlePage;
        } else if (name == "--zoom") {
            ok = parseNumber(value, parsed.view.zoom) && parsed.view.zoom >= 0.05 && parsed.view.zoom <= 16;
        } else if (name == "--page") {
            ok = parseWholeNumber(value, shownPage) && shownPage >= 1;
        } else if (name == "--pages") {
            parsed.pages = value; // checked against the document once it is open
        } else if (name == "--size") {
            parsed.sized = true;
            ok = parsePair(value, 'x', parsed.view.width, parsed.view.height) && parsed.view.width >= 16 &&
                 parsed.view.height >= 16 && parsed.view.width <= 20000 && parsed.view.height <= 20000;
        } else if (name == "--timeout") {
            ok = parseNumber(value, parsed.timeout) && parsed.timeout > 0 && parsed.timeout <= 7 * 24 * 3600;
        } else if (name == "--max-memory") {
            int megabytes = 0;
            ok = parseWholeNumber(value, megabytes) && megabytes >= 1;
            parsed.maxMemoryMb = megabytes;
        } else if (name == "--units") {
            const char* names[] = {"pt", "in", "mm", "cm"};
            ok = false;
            for (int i = 0; i < 4; ++i)
                if (value == names[i]) {
                    parsed.units = i;
                    ok = true;
                }
        } else {
            error = formatted(translated("render has no option {1}"), {name});
            return false;
        }
        if (!ok) {
            error = formatted(translated("render: bad value for {1}: {2}"), {name, value});
            return false;
        }
    }
    parsed.view.shownPage = shownPage - 1;
    return true;
}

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
// (facing), or the widest page of the first screen by the default height (continuous, as scrolled).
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
        view.state.height = view.state.layout == PageLayout::continuous
                                ? defaultHeight
                                : static_cast<int>(std::ceil(extent.bottom + kPageGap));
    }
    // Placed again for the window's size from the geometry just read, without reading every page again.
    view.places = layoutPages(view.geometry, view.state);
}

} // namespace

namespace {

int renderDocument(const RenderRequest& request, std::ostream& out, std::ostream& err) {
    RenderOptions parsed;
    std::string error;
    if (!parseRenderOptions(request.options, parsed, error)) {
        err << "kalvet-host: " << error << "\n" << cli::tryHelp();
        return 1;
    }
    // The limits hold from here: opening a file is work too.
    const std::size_t budget = static_cast<std::size_t>(parsed.maxMemoryMb) * 1024 * 1024;
    if (budget > 0)
        limitMuPdfMemory(budget);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", parsed.timeout);
    const std::string timedOut =
        formatted(translated("render: {1}: not drawn within {2} s (--timeout); nothing written"),
                  {request.input, seconds});
    Deadline deadline(parsed.timeout, "kalvet-host: " + timedOut + "\n", kLimitReached);
    // A desktop application runs in the user's locale, numeric formatting included; so does this one.
    std::setlocale(LC_ALL, "");
    HostSettings settings = request.settings;
    settings.preferences[avpPageUnits] = parsed.units;
    settings.viewState = parsed.view;
    Host hostApp(settings);
    hostApp.trace().setEnabled(false);
    PluginLoader loader(hostApp);
    if (!loader.load(request.plugin, error)) {
        err << "kalvet-host: " << formatted(translated("the plug-in was not loaded: {1}"), {error}) << "\n";
        return 3;
    }
    std::unique_ptr<DocumentBackend> document;
    try {
        document = openPdfDocument(request.input, request.password);
    } catch (const std::exception& failure) {
        err << "kalvet-host: "
            << formatted(translated("cannot open {1}: {2}"), {request.input, failure.what()}) << "\n";
        return 2;
    }
    if (!request.quiet)
        printWarnings(err, request.input, document->notices());
    const int pageCount = document->pageCount();
    document->endsWithProcess(); // the one document of the run
    HostWindow* window = hostApp.openDocument(std::move(document), request.input);
    HostPageView& view = window->pageView;
    hostApp.trace().setEnabled(request.trace);
    if (!parsed.pages.empty()) {
        std::vector<int> pages;
        if (!cli::resolvePageRange(parsed.pages, pageCount, pages, error)) {
            err << "kalvet-host: render: " << error << "\n";
            return 1;
        }
        for (size_t i = 1; i < pages.size(); ++i)
            if (pages[i] != pages[0] + static_cast<int>(i))
                pages.clear();
        if (pages.empty()) {
            err << "kalvet-host: "
                << formatted(
                       translated("render: --pages {1} is not one run of pages in order; the view shows "
                                  "consecutive pages, such as 2-5"),
                       {parsed.pages})
                << "\n"
                << cli::tryHelp();
            return 1;
        }
        fitPages(view, pages.front(), pages.back());
    } else if (view.state.shownPage >= pageCount && pageCount > 0) {
        err << "kalvet-host: "
            << formatted(translatedPlural("render: the document has {1} page",
                                          "render: the document has {1} pages", pageCount),
                         {std::to_string(pageCount)})
            << "\n";
        return 1;
    } else {
        if (view.state.layout == PageLayout::continuous) {
            // Scrolled to the page first, so that the window fits the pages it then shows.
            layOutView(view);
            if (!view.places.empty())
                view.state.scrollY =
                    static_cast<int>(view.places[static_cast<size_t>(view.state.shownPage)].top - kPageGap);
            view.laidOut = false;
        }
        if (!parsed.sized)
            fitWindow(view);
    }
    const std::string noMemory =
        formatted(translated("render: {1}: drawing needs more than {2} MB (--max-memory); nothing written"),
                  {request.input, std::to_string(parsed.maxMemoryMb)});
    if (budget > 0) {
        // The view's pixels come out of the same budget as MuPDF's memory.
        const std::size_t pixels =
            static_cast<std::size_t>(view.state.width) * static_cast<std::size_t>(view.state.height) * 4;
        if (pixels >= budget) {
            err << "kalvet-host: " << noMemory << "\n";
            return kLimitReached;
        }
        limitMuPdfMemory(budget - pixels);
    }
    const size_t caughtBefore = hostApp.caughtExceptions().size();
    hostApp.drawWindow(window);
    deadline.finish();
    if (renderingStopped()) {
        err << "kalvet-host: " << timedOut << "\n";
        return kLimitReached;
    }
    if (muPdfMemoryRanOut()) {
        err << "kalvet-host: " << noMemory << "\n";
        return kLimitReached;
    }
    for (size_t i = caughtBefore; i < hostApp.caughtExceptions().size(); ++i)
        err << "kalvet-host: "
            << formatted(translated("{1} raised: {2}"),
                         {hostApp.caughtExceptions()[i].callback, hostApp.caughtExceptions()[i].message})
            << "\n";
    try {
        view.surface->writePng(request.output);
    } catch (const std::exception& failure) {
        err << "kalvet-host: " << failure.what() << "\n";
        return 4;
    }
    if (request.trace) {
        out << translated("host calls:") << "\n";
        for (const TraceEntry& entry : hostApp.trace().entries())
            out << "  " << entry.operation << (entry.detail.empty() ? "" : " (" + entry.detail + ")") << "\n";
    }
    int first = 0, last = -1;
    visiblePages(view, first, last);
    if (request.quiet)
        return 0;
    out << formatted(translated("wrote {1}: {2} x {3} pixels, "),
                     {request.output, std::to_string(view.state.width), std::to_string(view.state.height)});
    if (first == last)
        out << formatted(translated("page {1} of {2}"),
                         {std::to_string(first + 1), std::to_string(pageCount)})
            << "\n";
    else if (first < last)
        out << formatted(translated("pages {1} to {2} of {3}"),
                         {std::to_string(first + 1), std::to_string(last + 1), std::to_string(pageCount)})
            << "\n";
    else
        out << translated("no page visible") << "\n";
    return 0;
}

} // namespace

int runRender(const RenderRequest& request, std::ostream& out, std::ostream& err) {
    // Laying out and drawing the view raise for what the file or the options make impossible (a page
    // whose CropBox is no box, a view too large to make): a message and exit 2, never an abort.
    try {
        return renderDocument(request, out, err);
    } catch (const std::exception& failure) {
        err << "kalvet-host: " << formatted(translated("render: {1}: {2}"), {request.input, failure.what()})
            << "\n";
        return 2;
    }
}

} // namespace cli
