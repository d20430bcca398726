// kalvet-host render: the run from the file to the PNG and its report: the limits set, the plug-in
// loaded (its outline turned on for --overlay, with settings of the run's own), the file shown in a
// window, drawn within the limits, written. The view itself is fitted and given its legend in
// RenderView.cpp.
#include "RenderCommand.h"

#include "BoxTable.h"
#include "Deadline.h"
#include "Options.h"
#include "RenderView.h"
#include "Session.h"
#include "Warnings.h"

#include "host/core/BoxOutlines.h"
#include "host/core/PageViews.h"
#include "host/core/Translation.h"
#include "host/core/mac/ScriptedDesktop.h"
#include "host/parse/PageRange.h"
#include "host/pdf/MuPdfLimits.h"
#include "plugin/CommandList.h"

#include <unistd.h>

#include <cctype>
#include <clocale>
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

// The colours of kBoxColours as the run's report names them.
const char* const kBoxColourNames[5] = {N_("grey"), N_("black"), N_("blue"), N_("green"), N_("orange")};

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

// The message for a run that --timeout ended. Made before the run takes the user's locale, so that the
// seconds are written with a point.
std::string timeoutText(const std::string& input, double timeout) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", timeout);
    return formatted(translated("render: {1}: not drawn within {2} s (--timeout); nothing written"),
                     {input, seconds});
}

// The message for a run that --max-memory ended.
std::string noMemoryText(const std::string& input, int maxMemoryMb) {
    return formatted(
        translated("render: {1}: drawing needs more than {2} MB (--max-memory); nothing written"),
        {input, std::to_string(maxMemoryMb)});
}

// Loads the plug-in (with its outline turned on for --overlay), opens `input` and shows it in a window of
// its own, its page count in `pageCount`. kOk, or the exit code of what failed, told.
int openWindow(Session& session, const std::string& input, HostWindow*& window, int& pageCount) {
    const Options& options = session.options;
    const RenderSettings& render = options.render;
    Host& hostApp = session.host;
    if (!session.loadPlugin())
        return kPluginError;
    if (render.overlay && !turnOverlayOn(hostApp))
        return kPluginError;
    std::unique_ptr<DocumentBackend> document = session.open(input);
    if (!document)
        return kDocumentError;
    tellWarnings(input, document->notices());
    pageCount = document->pageCount();
    leaveLastDocument(session.options, *document); // the one document of the run
    window = hostApp.openDocument(std::move(document), input);
    HostPageView& view = window->pageView;
    if (!render.box.empty())
        view.shownBox = render.box.c_str();
    view.outlinesBoxes = render.boxes;
    hostApp.trace().setEnabled(options.trace);
    return kOk;
}

// Shows the pages --pages asks for, fitted, or the page the view shows, with the window fitted to it
// unless --size gave its size. Raises UsageError for pages the document does not have.
void showChosenPages(HostPageView& view, const Options& options, int pageCount) {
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
        if (!options.render.sized)
            fitWindow(view);
    }
}

// Draws the window within the run's limits: the view's pixels come out of the memory `budget` (0 for
// none) that MuPDF's memory does, and `deadline` ends when the drawing does. kOk, or kLimitReached with
// the limit told; what the plug-in raised while drawing is told too.
int drawWithinLimits(Session& session, HostWindow* window, std::size_t budget, const std::string& timedOut,
                     Deadline& deadline) {
    const RenderSettings& render = session.options.render;
    Host& hostApp = session.host;
    HostPageView& view = window->pageView;
    const std::string noMemory = noMemoryText(session.options.arguments[1], render.maxMemoryMb);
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
    return kOk;
}

// The run's report: what was written, its size and the pages it shows, with the legend's boxes and
// colours; before it, a note where a TrimBox outline was missed because the plug-in's setting is off.
void reportView(HostPageView& view, DocumentBackend& document, const Options& options, int pageCount) {
    int first = 0, last = -1;
    visiblePages(view, first, last);
    // With --boxes the host outlines the TrimBox itself: its green outline is there without the plug-in's.
    if (!options.render.boxes && view.outlinesDrawn == 0 && showsOwnTrimBox(document, first, last))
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
    const std::string timedOut = timeoutText(input, render.timeout);
    Deadline deadline(render.timeout, "kalvet-host: " + timedOut + "\n", kLimitReached);
    // A desktop application runs in the user's locale, numeric formatting included; so does this one.
    std::setlocale(LC_ALL, "");
    session.host.trace().setEnabled(false);
    std::unique_ptr<RunOwnSettingsFolder> ownSettings;
    if (render.overlay)
        ownSettings = std::make_unique<RunOwnSettingsFolder>();
    HostWindow* window = nullptr;
    int pageCount = 0;
    if (const int opened = openWindow(session, input, window, pageCount); opened != kOk)
        return opened;
    HostPageView& view = window->pageView;
    showChosenPages(view, options, pageCount);
    // The window was fitted to the pages shown unless --size gave it; --pages fits it always.
    const bool fitted = !options.pages.empty() || !render.sized;
    if (render.boxes)
        addBoxLegend(view, *window->document->backend, session.units, fitted);
    if (const int drawn = drawWithinLimits(session, window, budget, timedOut, deadline); drawn != kOk)
        return drawn;
    try {
        writeView(*view.surface, options.output);
    } catch (const std::exception& failure) {
        tellError(failure.what());
        return kSaveError;
    }
    session.printTrace();
    reportView(view, *window->document->backend, options, pageCount);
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
