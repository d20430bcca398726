// The test host's document store over real PDF files, through MuPDF.
#pragma once

#include "host/core/Exported.h"
#include "host/core/DocumentBackend.h"
#include "host/core/HostException.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

class ReplacingGroup;

namespace pdf {
// The state of one open file (PdfDocumentState.h), which users of this header need not see.
struct DocumentState;
} // namespace pdf

// Opens the PDF file at `path`. A file that is missing or is not a readable PDF raises
// HostException(badDocument, "<path>: <MuPDF's reason>") and creates nothing. An encrypted file that
// needs a password opens only with its user or owner password; without one, or with a wrong one, it
// raises HostException(needsPassword). The owner password lifts the file's restrictions. Memory
// running out on the way raises HostException(general, "<path>: ...: out of memory ...").
KALVET_EXPORTED std::unique_ptr<DocumentBackend> openPdfDocument(const std::string& path,
                                                                 const std::string& password = "");
// The same for a PDF file held in memory; `name` stands for the path in messages.
KALVET_EXPORTED std::unique_ptr<DocumentBackend>
openPdfDocumentFromBytes(const std::string& bytes, const std::string& name, const std::string& password = "");

// One open PDF file, with its own MuPDF context. MuPDF errors become HostExceptions here; memory
// running out raises HostError::general saying so, whatever the operation would raise for a damaged
// file or page.
//
// Pages: opening walks the page tree once and keeps each page's dictionary in page order, so the page
// count is what the tree holds and a page is found without another walk. A /Count that does not match
// the pages below its node is put right in the document (and said in notices()), so that MuPDF's own
// page look-ups agree. A /Kids entry that is not a dictionary, or that reaches a node already seen (a
// loop, or a node shared by two parents), takes the place of one page that raises damagedPage with
// the reason when it is used; the walk never follows it.
//
// Changes: when the encryption's permissions forbid changing the document and the owner password was
// not given, setBox raises permissionDenied.
//
// Cos objects: CosObj::store is this backend and CosObj::id the pdf_obj* as MuPDF handed it out (an
// indirect reference stays one, so that a stream can still be told from its dictionary), or for a
// page's own dictionary the page index with the top bit set. Every object handed out is kept alive
// until the document closes (the pages are kept from opening), so its CosObj stays valid even when the
// entry it came from is replaced; an id this document never handed out is refused as a bad parameter.
class KALVET_EXPORTED PdfDocument : public DocumentBackend {
  public:
    // Takes over the state of a file opened by openPdfDocument or openPdfDocumentFromBytes.
    explicit PdfDocument(std::unique_ptr<pdf::DocumentState> state);
    ~PdfDocument() override;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The file the document was opened from.
    const std::string& path() const;

    int pageCount() override;
    void loadPage(int index) override;
    std::string unusablePage(int index) override;
    CosObj pageObject(int index) override;

    CosType objectType(CosObj obj) override;
    bool dictKnown(CosObj dict, const char* key) override;
    CosObj dictGet(CosObj dict, const char* key) override;

    BoxEntry findBox(int index, const char* boxName) override;
    // Leaves the page alone when its own entry holds the four values already.
    void setBox(int index, const char* boxName, const ASFixedRect& rect) override;
    void removeBox(int index, const char* boxName) override;
    bool boxesChanged(int index) override;
    int pageRotation(int index) override;
    // Renders with MuPDF straight into the surface's pixels. A page MuPDF cannot draw stays as the view
    // left it (white), as a viewer shows a page it could not render.
    void renderPage(int index, const Affine& toDevice, ViewSurface& surface, const AVDevRect& clip) override;

    // Writes the document to a temporary file beside `path`, reads it back (checkSavedFile) and only then
    // renames it over `path`; a file that fails the check is removed and raises fileWrite.
    void save(const std::string& path, SaveMode mode) override;
    // Writes the document to a temporary file beside `path` and reads it back as save does, then hands
    // the temporary to `group`, which renames it over `path` (and flushes it first) when it commits.
    void saveInto(const std::string& path, SaveMode mode, ReplacingGroup& group);
    // Writes the document as save does, into memory, and reads it back the same way.
    std::string saveToBytes(SaveMode mode);
    // What the last save repaired before writing, for the user: a full rewrite writes every object,
    // and one MuPDF cannot read is left out when nothing refers to it, or written as our own parser
    // reads it, without what it cannot read either (as null when no reader can read it at all).
    const std::vector<std::string>& repairsOnSaving() const;
    // Opens the PDF file at `path`, saved from this document, on its own as a reader would, with the
    // password this document was opened with, and raises HostException(fileWrite) naming `target` and
    // what is wrong unless it opens without repair, is encrypted exactly when this document is (and
    // then opens with the same password and rights), has as many pages, and every page box set since
    // opening holds the value it was last set to. Only the changed pages are read, so the check costs
    // little on a large file. Every object a save in `mode` wrote anew (for an incremental update, the
    // objects appended) must hold what this document's file holds but for the entries changed, as read
    // from both files' bytes by a parser of our own; otherwise HostException(wouldChange) is raised,
    // naming the input's object and what differs.
    void checkSavedFile(const std::string& path, const std::string& target,
                        SaveMode mode = SaveMode::incremental);
    // The same for a saved file held in memory.
    void checkSavedBytes(const std::string& bytes, const std::string& target,
                         SaveMode mode = SaveMode::incremental);

    // The repair and appendability are read at each call: MuPDF may repair a file while loading an
    // object long after opening it.
    DocumentSecurity security() override;
    std::vector<std::string> notices() override;
    // Ignored in a build with AddressSanitizer, whose leak checker runs at the process's end: on real files
    // drawn with Type3 glyphs and inline images it reports part of what a document left to the end
    // holds as lost, where freeing the document and its context reports nothing. That build frees
    // every document as it closes, so a sanitizer run over real files ends clean.
    void endsWithProcess() override;

  private:
    std::unique_ptr<pdf::DocumentState> mState;
};

} // namespace host
