// What a document store gives the host: pages, their Cos objects, page boxes and saving. Two stores
// implement it: MuPDF over real PDF files (host/pdf) and an in-memory store (host/memory).
//
// Every operation may raise a HostException; none lets any other exception out. Cos objects handed out
// carry the backend itself in CosObj::store and the backend's own object reference in CosObj::id; the
// object whose fields are both zero is the null object.
#pragma once

#include "host/core/Exported.h"
#include "../../sdk/ASTypes.h"
#include "host/render/PageLayout.h"
#include "host/render/ViewSurface.h"

#include <string>
#include <vector>

namespace host {

// One box entry as found in the page tree, before any default applies.
struct BoxEntry {
    enum class Source { own, inherited, missing };
    Source source = Source::missing;
    // True when an entry exists but is not an array of four numbers; the coordinates are then unset
    // and `problem` says what is wrong with it ("not an array", "3 elements, not 4", ...).
    bool malformed = false;
    std::string problem;
    // The four numbers as stored: x0 y0 x1 y1 (any two opposite corners).
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// What a document allows, as found when it was opened.
struct DocumentSecurity {
    bool encrypted = false;
    // Opened with the owner password, which lifts every restriction of the encryption.
    bool ownerAuthenticated = false;
    // False when the encryption's permissions forbid changing the document and the owner password
    // was not given; the store then refuses every change.
    bool changesAllowed = true;
    // The change level of a certification signature (its DocMDP /P: 1 no changes, 2 form filling and
    // signing, 3 also annotations); 0 when the document is not certified.
    int certification = 0;
    // Signature fields that hold a signature.
    int signatures = 0;
    // The store had to rebuild the file's cross-reference table (when opening it, or later while
    // reading an object).
    bool repaired = false;
    // An update can be appended to the file: not after a repair, nor (with MuPDF) to a file whose
    // cross-reference mixes tables and streams. Otherwise only a full rewrite saves it.
    bool appendable = true;
};

enum class SaveMode {
    incremental, // the original bytes kept, the changed objects appended
    full,        // the whole file written again
};

class KALVET_EXPORTED DocumentBackend {
  public:
    virtual ~DocumentBackend() = default;

    // The number of pages the page tree holds (never a /Count taken on trust).
    virtual int pageCount() = 0;
    // Checks that page `index` can be used (in range, readable); raises otherwise.
    virtual void loadPage(int index) = 0;
    // Why page `index`, one the page tree holds, cannot be used at all (the message every use of it
    // raises with), or empty when it can. A caller going over every page passes over a damaged one with
    // this instead of raising for each of its boxes: a repaired file may hold thousands of such pages.
    virtual std::string unusablePage(int index) {
        (void)index;
        return std::string();
    }
    // The host gives page `index` back; raises when the store cannot let it go.
    virtual void releasePage(int index) { (void)index; }
    // The page's own dictionary.
    virtual CosObj pageObject(int index) = 0;

    virtual CosType objectType(CosObj obj) = 0;
    // Only the object's own entries count; a stream answers for its dictionary.
    virtual bool dictKnown(CosObj dict, const char* key) = 0;
    virtual CosObj dictGet(CosObj dict, const char* key) = 0;

    // The page's entry `boxName`, its own or, walking /Parent (with a guard against loops and, in a
    // store that bounds it, against chains deeper than its page tree limit), the nearest node's above
    // it. This reports what the file holds for any box name; whether an inherited TrimBox or BleedBox
    // counts (PDF says it does not) is decided by the host's box rules (PageBoxes.h).
    virtual BoxEntry findBox(int index, const char* boxName) = 0;
    // Writes the page's own entry `boxName` as [left bottom right top].
    virtual void setBox(int index, const char* boxName, const ASFixedRect& rect) = 0;
    // Removes the page's own entry `boxName`; nothing happens when it has none.
    virtual void removeBox(int index, const char* boxName) = 0;
    // Whether a setBox or removeBox since opening changed the page (a store may leave a box that holds the
    // value set already as it is).
    virtual bool boxesChanged(int index) {
        (void)index;
        return true;
    }

    // The page's /Rotate, its own or inherited, as stored (0 when there is none or it is not a number).
    virtual int pageRotation(int index) = 0;
    // Draws the page's contents onto `surface` through `toDevice` (page space to device pixels), inside
    // `clip`. The view has filled the page white already; a store without a renderer draws nothing.
    virtual void renderPage(int index, const Affine& toDevice, ViewSurface& surface, const AVDevRect& clip) {
        (void)index, (void)toDevice, (void)surface, (void)clip;
    }

    // Writes the document to `path`, through a temporary file renamed into place.
    virtual void save(const std::string& path, SaveMode mode) = 0;

    virtual DocumentSecurity security() { return DocumentSecurity(); }
    // What the store found wrong in the file and put right when opening it, one sentence each (for
    // example a page tree whose /Count did not match its pages).
    virtual std::vector<std::string> notices() { return {}; }
    // The process ends soon after this document is closed: a store may then leave what it holds to the
    // operating system rather than free it object by object (a tenth of a second for a 100,000-page
    // file). For the last document of a command-line run.
    virtual void endsWithProcess() {}
};

} // namespace host
