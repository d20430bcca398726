#include "RenderCommand.h"
#include "Options.h"

#include "host/core/PageViews.h"
#include "host/core/PluginLoader.h"
#include "host/pdf/PdfDocument.h"

#include <clocale>
#include <cstdlib>
#include <ostream>

namespace host {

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
    int firstPage = 1; // from --pages, 0 when not given
    int lastPage = 0;
    int units = 0;
};

bool parseRenderOptions(const std::vector<std::string>& options, RenderOptions& parsed, std::string& error) {
    parsed.view.width = 900;
    parsed.view.height = 1000;
    parsed.firstPage = 0;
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
            ok = parsePair(value, '-', parsed.firstPage, parsed.lastPage) && parsed.firstPage >= 1 &&
                 parsed.lastPage >= parsed.firstPage;
        } else if (name == "--size") {
            ok = parsePair(value, 'x', parsed.view.width, parsed.view.height) && parsed.view.width >= 16 &&
                 parsed.view.height >= 16 && parsed.view.width <= 20000 && parsed.view.height <= 20000;
        } else if (name == "--units") {
            const char* names[] = {"pt", "in", "mm", "cm"};
            ok = false;
            for (int i = 0; i < 4; ++i)
                if (value == names[i]) {
                    parsed.units = i;
                    ok = true;
                }
        } else {
            error = "render has no option " + name;
            return false;
        }
        if (!ok) {
            error = "render: bad value for " + name + ": " + value;
            return false;
        }
    }
    parsed.view.shownPage = shownPage - 1;
    return true;
}

// Scrolls a continuous view to page `first` and sizes it to end after page `last` (both from 0).
void fitPages(HostPageView& view, int first, int last) {
    view.state.layout = PageLayout::continuous;
    view.state.height = 1 << 20; // lay out with room, then trim to what the pages need
    layOutView(view);
    const PagePlace& top = view.places[static_cast<size_t>(first)];
    const PagePlace& bottom = view.places[static_cast<size_t>(last)];
    double widest = 0;
    for (int i = first; i <= last; ++i)
        widest = std::max(widest, view.places[static_cast<size_t>(i)].width);
    view.state.width = static_cast<int>(widest + 2 * kPageGap + 0.5);
    view.state.scrollY = static_cast<int>(top.top - kPageGap);
    view.state.height = static_cast<int>(bottom.top + bottom.height - top.top + 2 * kPageGap + 0.5);
    view.laidOut = false;
}

} // namespace

namespace {

int renderDocument(const RenderRequest& request, std::ostream& out, std::ostream& err) {
    RenderOptions parsed;
    std::string error;
    if (!parseRenderOptions(request.options, parsed, error)) {
        err << "kalvet-host: " << error << "\n" << cli::kTryHelp;
        return 1;
    }
    // A desktop application runs in the user's locale, numeric formatting included; so does this one.
    std::setlocale(LC_ALL, "");
    HostSettings settings = request.settings;
    settings.preferences[avpPageUnits] = parsed.units;
    settings.viewState = parsed.view;
    Host hostApp(settings);
    hostApp.trace().setEnabled(false);
    PluginLoader loader(hostApp);
    if (!loader.load(request.plugin, error)) {
        err << "kalvet-host: the plug-in was not loaded: " << error << "\n";
        return 3;
    }
    std::unique_ptr<DocumentBackend> document;
    try {
        document = openPdfDocument(request.input, request.password);
    } catch (const std::exception& failure) {
        err << "kalvet-host: cannot open " << request.input << ": " << failure.what() << "\n";
        return 2;
    }
    const int pageCount = document->pageCount();
    HostWindow* window = hostApp.openDocument(std::move(document), request.input);
    HostPageView& view = window->pageView;
    if (parsed.firstPage > 0) {
        if (parsed.lastPage > pageCount) {
            err << "kalvet-host: render: the document has " << pageCount
                << (pageCount == 1 ? " page\n" : " pages\n");
            return 1;
        }
        fitPages(view, parsed.firstPage - 1, parsed.lastPage - 1);
    } else if (view.state.shownPage >= pageCount && pageCount > 0) {
        err << "kalvet-host: render: the document has " << pageCount
            << (pageCount == 1 ? " page\n" : " pages\n");
        return 1;
    } else if (view.state.layout == PageLayout::continuous) {
        layOutView(view);
        if (!view.places.empty())
            view.state.scrollY =
                static_cast<int>(view.places[static_cast<size_t>(view.state.shownPage)].top - kPageGap);
    }
    const size_t caughtBefore = hostApp.caughtExceptions().size();
    hostApp.drawWindow(window);
    for (size_t i = caughtBefore; i < hostApp.caughtExceptions().size(); ++i)
        err << "kalvet-host: " << hostApp.caughtExceptions()[i].callback
            << " raised: " << hostApp.caughtExceptions()[i].message << "\n";
    try {
        view.surface->writePng(request.output);
    } catch (const std::exception& failure) {
        err << "kalvet-host: " << failure.what() << "\n";
        return 4;
    }
    int first = 0, last = -1;
    visiblePages(view, first, last);
    out << "wrote " << request.output << ": " << view.state.width << " x " << view.state.height
        << " pixels, ";
    if (first <= last)
        out << "pages " << first + 1 << " to " << last + 1 << " of " << pageCount << "\n";
    else
        out << "no page visible\n";
    return 0;
}

} // namespace

int runRender(const RenderRequest& request, std::ostream& out, std::ostream& err) {
    // Laying out and drawing the view raise for what the file or the options make impossible (a page
    // whose CropBox is no box, a view too large to make): a message and exit 2, never an abort.
    try {
        return renderDocument(request, out, err);
    } catch (const std::exception& failure) {
        err << "kalvet-host: render: " << request.input << ": " << failure.what() << "\n";
        return 2;
    }
}

} // namespace host
