// The host's own objects behind the plug-in's handles: documents and their windows, pages, page views,
// menus, tool bars and notifications. A handle the plug-in holds is a pointer to one of these.
#pragma once

#include "../../sdk/ASTypes.h"
#include "BoxOutlines.h"
#include "DocumentBackend.h"
#include "host/render/PageLayout.h"
#include "host/render/ViewSurface.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

struct HostExtension {
    std::string name; // the extension name the plug-in gave at the handshake
};

struct HostDocument;

// A page acquired by the plug-in (PDPage). Acquiring a page already held hands back the same object.
struct HostPage {
    HostDocument* document = nullptr;
    int index = 0;
    int references = 0;
};

// Acquisitions and releases of pages by the plug-in, per document.
struct PageCounts {
    long acquired = 0;
    long released = 0;
    long outstanding() const { return acquired - released; }
};

// A document (PDDoc).
struct HostDocument {
    std::unique_ptr<DocumentBackend> backend;
    std::string path;
    std::unordered_map<int, std::unique_ptr<HostPage>> pages; // pages currently acquired
    PageCounts counts;
    // The page last asked for with PDDocAcquirePage (-1: none yet), so a failure can name its page.
    int lastAcquiredPage = -1;
    // What a reader saw of a page before the plug-in first set one of its boxes: its CropBox and
    // MediaBox as the host reports them. By page index; a page the plug-in never set a box on has none.
    struct ShownBoxes {
        ASFixedRect crop{}, media{};
    };
    std::unordered_map<int, ShownBoxes> shownBeforeChange;
    // By page index: crop boxes the plug-in set that the page showed already, so none was written (see
    // PDPageSetCropBox).
    std::unordered_map<int, ASFixedRect> unwrittenCropBoxes;
    // How many times a box the plug-in set was written: a page view's geometry read before is stale.
    long boxChanges = 0;
    // Called with the page index and the page count whenever the plug-in acquires a page.
    std::function<void(int index, int count)> onAcquire;
};

// The view of a document window (AVPageView). Its page belongs to the view, not to the plug-in.
struct HostPageView {
    struct HostWindow* window = nullptr;
    // The current page for drawing and coordinate conversion (AVPageViewSetPageNum). Setting it does not
    // scroll the view; `state.shownPage` is what single-page and facing layouts show.
    int pageNum = 0;
    HostPage viewPage; // the page the view shows, owned by the view
    int invalidations = 0;
    bool needsRepaint = true; // invalidated since it was last drawn
    long draws = 0;           // times the view was drawn
    long outlinesDrawn = 0;   // outlines the plug-in drew in the view (AVPageViewDrawRectOutline)
    bool drawing = false;     // inside a draw: the platform surface can be lent

    ViewState state;
    // The box each page is shown cut to: the CropBox, as a viewer shows pages, or another named box
    // (render --box, as Ghostscript's -dUseTrimBox shows the TrimBox).
    const char* shownBox = "CropBox";
    // The host outlines each page's five boxes (render --boxes), and draws `boxLegend` last, at the
    // bottom left of a strip of `legendRows` rows along the window's bottom, where no page is shown.
    bool outlinesBoxes = false;
    BoxLegend boxLegend;
    int legendRows = 0;
    PDColorValueRec color = {PDDeviceGray, {0, 0, 0, 0}}; // the drawing colour, black to start with

    // Each page's geometry as far as the view has read it: a page is read from the document when the
    // layout shows it or a conversion asks for it, and until then is taken to be the size of the first
    // page, so that a long document shows its first screen without reading every page. Read again
    // when the document's boxes change.
    std::vector<PageGeometry> geometry;
    std::vector<bool> geometryRead;
    const HostDocument* geometryDocument = nullptr;
    long geometryBoxChanges = 0;
    // From the last layout: the pages laid out. Made again at every draw and whenever a conversion
    // finds none.
    bool laidOut = false;
    std::vector<PagePlace> places;

    std::unique_ptr<ViewSurface> surface; // made at the first draw, and again when the size changes
};

// A document window (AVDoc). A window may exist without a document (a plug-in window, say).
struct HostWindow {
    HostDocument* document = nullptr;
    HostPageView pageView;
};

struct HostMenu;

// A menu item (AVMenuItem) with its three procedures.
struct HostMenuItem {
    std::string title;
    std::string name;
    HostMenu* submenu = nullptr;
    bool longMenusOnly = false;
    char shortcut = 0;
    ASUns16 flags = 0;
    AVIcon icon = nullptr;
    ExtensionID owner = nullptr;
    AVExecuteProc execute = nullptr;
    void* executeData = nullptr;
    AVComputeEnabledProc computeEnabled = nullptr;
    void* computeEnabledData = nullptr;
    AVComputeMarkedProc computeMarked = nullptr;
    void* computeMarkedData = nullptr;
    int pluginReferences = 0; // references the plug-in holds and has not released
};

// A menu (AVMenu), on the menu bar or as a submenu.
struct HostMenu {
    std::string title;
    std::string name;
    ExtensionID owner = nullptr;
    std::vector<HostMenuItem*> items;
    int pluginReferences = 0;
};

// An icon (AVIcon), decoded from the image the plug-in handed over: pixels row by row from the top,
// each 0xAARRGGBB.
struct HostIcon {
    int width = 0;
    int height = 0;
    std::vector<ASUns32> pixels;
};

// A read stream over a block of memory (ASStm). A block from ASmalloc stays with the stream.
struct HostStream {
    const char* data = nullptr;
    size_t length = 0;
    size_t position = 0;
};

// A path of the host's file system (ASPathName) and a file opened for reading (ASFile).
struct HostPathName {
    std::string path;
};
struct HostFile {
    std::string path;
    std::vector<char> bytes; // read whole when opened
    size_t position = 0;
    bool open = true;
};

// A tool button (AVToolButton).
struct HostToolButton {
    ASAtom name = ASAtomNull;
    AVIcon icon = nullptr;
    bool longOnly = false;
    bool isSeparator = false;
    AVExecuteProc execute = nullptr;
    void* executeData = nullptr;
    std::string helpText;
};

// A tool bar (AVToolBar).
struct HostToolBar {
    std::string name;
    std::vector<HostToolButton*> buttons;
    int stateUpdates = 0;
};

// One registration of AVAppRegisterNotification.
struct HostNotification {
    NSelector selector = 0;
    ExtensionID owner = nullptr;
    void* proc = nullptr;
    void* clientData = nullptr;
};

} // namespace host
