// The test host's document store over real PDF files, through MuPDF.
#pragma once

#include "host/core/DocumentBackend.h"
#include "host/core/HostException.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

// MuPDF's types, declared here so that users of this header need no MuPDF headers.
struct fz_context;
struct pdf_document;
struct pdf_obj;

namespace host {

// Opens the PDF file at `path`. A file that is missing or is not a readable PDF raises
// HostException(badDocument, "<path>: <MuPDF's reason>") and creates nothing.
std::unique_ptr<DocumentBackend> openPdfDocument(const std::string& path);

// One open PDF file, with its own MuPDF context. MuPDF errors become HostExceptions here.
//
// Cos objects: CosObj::store is this backend and CosObj::id the pdf_obj* as MuPDF handed it out (an
// indirect reference stays one, so that a stream can still be told from its dictionary). Every object
// handed out is kept alive until the document closes, so its CosObj stays valid even when the entry
// it came from is replaced; an id this document never handed out is refused as a bad parameter.
class PdfDocument : public DocumentBackend {
  public:
    ~PdfDocument() override;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The file the document was opened from.
    const std::string& path() const { return mPath; }

    int pageCount() override;
    void loadPage(int index) override;
    CosObj pageObject(int index) override;

    CosType objectType(CosObj obj) override;
    bool dictKnown(CosObj dict, const char* key) override;
    CosObj dictGet(CosObj dict, const char* key) override;

    BoxEntry findBox(int index, const char* boxName) override;
    void setBox(int index, const char* boxName, const ASFixedRect& rect) override;
    int pageRotation(int index) override;
    // Renders with MuPDF straight into the surface's pixels. A page MuPDF cannot draw stays as the view
    // left it (white), as a viewer shows a page it could not render.
    void renderPage(int index, const Affine& toDevice, ViewSurface& surface, const AVDevRect& clip) override;

    void save(const std::string& path, SaveMode mode) override;

  private:
    friend std::unique_ptr<DocumentBackend> openPdfDocument(const std::string& path);
    // Takes over `ctx` and `doc`. `pageTreeLoaded` tells whether pdf_load_page_tree succeeded,
    // `lookupKeeps` whether pdf_lookup_page_obj then returns a new reference.
    PdfDocument(std::string path, fz_context* ctx, pdf_document* doc, bool pageTreeLoaded, bool lookupKeeps,
                int pageCount);

    // Raises `code` with `what` and MuPDF's reason for the error it caught last.
    [[noreturn]] void failMuPdf(HostError code, const std::string& what) const;
    // The interned name object for `key`, made once per key string.
    pdf_obj* name(const char* key);
    // Keeps `obj` alive for the document's life and wraps it; anything that resolves to null (or
    // nothing) becomes the null object.
    CosObj handOut(pdf_obj* obj);
    // The pdf_obj* behind a CosObj this document handed out (nullptr for the null object).
    pdf_obj* objectOf(CosObj obj) const;
    // The resolved dictionary of a CosObj (a stream's dictionary for a stream); raises badParameter
    // for anything else.
    pdf_obj* dictionaryOf(CosObj obj, const char* operation);
    // The page's dictionary; raises pageOutOfRange or damagedPage.
    pdf_obj* pageDictionary(int index);

    std::string mPath;
    fz_context* mCtx;
    pdf_document* mDoc;
    bool mPageTreeLoaded;
    bool mLookupKeeps;
    int mPageCount;
    std::unordered_map<std::string, pdf_obj*> mNames;
    std::unordered_set<pdf_obj*> mKept;
};

} // namespace host
