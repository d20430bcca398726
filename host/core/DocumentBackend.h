// What a document store gives the host: pages, their Cos objects, page boxes and saving. Two stores
// implement it: MuPDF over real PDF files (host/pdf) and an in-memory store (host/memory).
//
// Every operation may raise a HostException; none lets any other exception out. Cos objects handed out
// carry the backend itself in CosObj::store and the backend's own object reference in CosObj::id; the
// object whose fields are both zero is the null object.
#pragma once

#include "../../sdk/ASTypes.h"
#include "host/render/PageLayout.h"
#include "host/render/ViewSurface.h"

#include <string>

namespace host {

// One box entry as found in the page tree, before any default applies.
struct BoxEntry {
    enum class Source { own, inherited, missing };
    Source source = Source::missing;
    // True when an entry exists but is not an array of four numbers; the coordinates are then unset.
    bool malformed = false;
    // The four numbers as stored: x0 y0 x1 y1 (any two opposite corners).
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

enum class SaveMode {
    incremental, // the original bytes kept, the changed objects appended
    full,        // the whole file written again
};

class DocumentBackend {
  public:
    virtual ~DocumentBackend() = default;

    virtual int pageCount() = 0;
    // Checks that page `index` can be used (in range, readable); raises otherwise.
    virtual void loadPage(int index) = 0;
    // The page's own dictionary.
    virtual CosObj pageObject(int index) = 0;

    virtual CosType objectType(CosObj obj) = 0;
    // Only the object's own entries count; a stream answers for its dictionary.
    virtual bool dictKnown(CosObj dict, const char* key) = 0;
    virtual CosObj dictGet(CosObj dict, const char* key) = 0;

    // The page's entry `boxName`, its own or, walking /Parent (with a guard against loops and against
    // chains deeper than 64 nodes), the nearest node's above it. This reports what the file holds for
    // any box name; whether an inherited TrimBox or BleedBox counts (PDF says it does not) is decided
    // by the host's box rules (PageBoxes.h).
    virtual BoxEntry findBox(int index, const char* boxName) = 0;
    // Writes the page's own entry `boxName` as [left bottom right top].
    virtual void setBox(int index, const char* boxName, const ASFixedRect& rect) = 0;

    // The page's /Rotate, its own or inherited, as stored (0 when there is none or it is not a number).
    virtual int pageRotation(int index) = 0;
    // Draws the page's contents onto `surface` through `toDevice` (page space to device pixels), inside
    // `clip`. The view has filled the page white already; a store without a renderer draws nothing.
    virtual void renderPage(int index, const Affine& toDevice, ViewSurface& surface, const AVDevRect& clip) {
        (void)index, (void)toDevice, (void)surface, (void)clip;
    }

    // Writes the document to `path`, through a temporary file renamed into place.
    virtual void save(const std::string& path, SaveMode mode) = 0;
};

} // namespace host
