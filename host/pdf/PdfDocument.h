// The test host's document store over real PDF files, through MuPDF.
#pragma once

#include "host/core/DocumentBackend.h"
#include "host/core/HostException.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// MuPDF's types, declared here so that users of this header need no MuPDF headers.
struct fz_context;
struct pdf_document;
struct pdf_obj;
struct fz_stream;
struct fz_output;

namespace host {

// Whether this build runs LeakSanitizer at exit (AddressSanitizer's builds do).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakCheckedBuild = true;
#else
constexpr bool kLeakCheckedBuild = false;
#endif

// Opens the PDF file at `path`. A file that is missing or is not a readable PDF raises
// HostException(badDocument, "<path>: <MuPDF's reason>") and creates nothing. An encrypted file that
// needs a password opens only with its user or owner password; without one, or with a wrong one, it
// raises HostException(needsPassword). The owner password lifts the file's restrictions.
std::unique_ptr<DocumentBackend> openPdfDocument(const std::string& path, const std::string& password = "");
// The same for a PDF file held in memory; `name` stands for the path in messages.
std::unique_ptr<DocumentBackend> openPdfDocumentFromBytes(const std::string& bytes, const std::string& name,
                                                          const std::string& password = "");

// One open PDF file, with its own MuPDF context. MuPDF errors become HostExceptions here.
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
    // Leaves the page alone when its own entry holds the four values already.
    void setBox(int index, const char* boxName, const ASFixedRect& rect) override;
    bool boxesChanged(int index) override;
    int pageRotation(int index) override;
    // Renders with MuPDF straight into the surface's pixels. A page MuPDF cannot draw stays as the view
    // left it (white), as a viewer shows a page it could not render.
    void renderPage(int index, const Affine& toDevice, ViewSurface& surface, const AVDevRect& clip) override;

    // Writes the document to a temporary file beside `path`, reads it back (checkSavedFile) and only then
    // renames it over `path`; a file that fails the check is removed and raises fileWrite.
    void save(const std::string& path, SaveMode mode) override;
    // Writes the document as save does, into memory, and reads it back the same way.
    std::string saveToBytes(SaveMode mode);
    // Opens the PDF file at `path`, saved from this document, on its own as a reader would, with the
    // password this document was opened with, and raises HostException(fileWrite) naming `target` and
    // what is wrong unless it opens without repair, is encrypted exactly when this document is (and
    // then opens with the same password and rights), has as many pages, and every page box set since
    // opening holds the value it was last set to. Only the changed pages are read, so the check costs
    // little on a large file.
    void checkSavedFile(const std::string& path, const std::string& target);
    // The same for a saved file held in memory.
    void checkSavedBytes(const std::string& bytes, const std::string& target);

    // The repair and appendability are read at each call: MuPDF may repair a file while loading an
    // object long after opening it.
    DocumentSecurity security() override;
    std::vector<std::string> notices() override { return mNotices; }
    // Ignored in a build with AddressSanitizer, whose leak checker runs at the process's end: on real files
    // drawn with Type3 glyphs and inline images it reports part of what a document left to the end
    // holds as lost, where freeing the document and its context reports nothing. That build frees
    // every document as it closes, so a sanitizer run over real files ends clean.
    void endsWithProcess() override { mEndsWithProcess = !kLeakCheckedBuild; }

  private:
    friend std::unique_ptr<DocumentBackend> openPdfDocument(const std::string& path,
                                                            const std::string& password);
    friend std::unique_ptr<DocumentBackend>
    openPdfDocumentFromBytes(const std::string& bytes, const std::string& name, const std::string& password);
    // Opens `stream` (kept by the document) as the document called `path`.
    static std::unique_ptr<DocumentBackend> open(const std::string& path, fz_context* ctx, fz_stream* stream,
                                                 const std::string& password);
    // Takes over `ctx` and `doc`.
    PdfDocument(std::string path, fz_context* ctx, pdf_document* doc);

    // Checks the password against the file's encryption and notes what it allows.
    void authenticate(const std::string& password);
    // Finds the pages in the page tree and puts wrong /Count values right.
    void walkPageTree();
    // A /Pages node whose /Count does not match the pages below it; the walk keeps its reference.
    struct WrongCount {
        pdf_obj* dict;
        size_t pages;
        bool hasCount;
        double count;
    };
    // Walks the tree from `root` (reached through `rootRef`) down /Kids, taking each page once into
    // mPages and every entry that is not a usable page into mDamagedPages; returns the nodes whose
    // /Count is wrong.
    std::vector<WrongCount> walkPages(pdf_obj* rootRef, pdf_obj* root);
    // Puts every wrong /Count right, says so in the notices, and gives the nodes' references back.
    void correctCounts(const std::vector<WrongCount>& wrongCounts, pdf_obj* root);
    // Has MuPDF build its page map, when the tree is one it can build it for; says so otherwise.
    void loadPageMap();
    // Finds the root of the page tree through the trailer's /Root and its /Pages; on failure both are
    // null and the result says what is missing, in words for the user.
    std::string findPageTree(pdf_obj*& rootRef, pdf_obj*& root);
    // Rebuilds the cross-reference from the objects in the file, as MuPDF's repair on opening does;
    // false when that fails too.
    bool repairCrossReference();
    // Notes the document's certification, signatures and repair.
    void readSignatures();
    // Writes the document to `out` (incremental update or full rewrite); `target` names it in errors.
    // Returns where the appended update's cross-reference table or stream starts, or -1 when none
    // was written (a full rewrite, or nothing to append).
    int64_t write(fz_output* out, SaveMode mode, const std::string& target);
    // An entry of the file's cross-reference as a cross-reference stream gives it: type 0 free (field3
    // the generation), 1 at offset field2 (field3 the generation), 2 in object stream field2 at index
    // field3.
    struct XrefEntry {
        int type = 0;
        int64_t field2 = 0;
        int field3 = 0;
    };
    // The entry the file's own sections give object `number`; false when there is none to give.
    bool entryInFile(int number, XrefEntry& entry);
    // The update's cross-reference `section` (a table from "xref", or a stream object, to the end of
    // the file) with one subsection, the objects in between listed where the file already has them;
    // unchanged when that cannot be done. MuPDF writes a subsection for each run of changed objects,
    // and MuPDF 1.21 reads such a section in time that grows with the square of its subsections.
    std::string joinUpdateXref(const std::string& section);
    std::string joinUpdateXrefStream(const std::string& section);
    // The same for the saved file at `path`, in place.
    void joinUpdateXrefInFile(const std::string& path, int64_t updateXref, const std::string& target);
    // Drops a trailer /ID that is not two strings from an unencrypted document before a full rewrite.
    void dropMalformedIdentifier();
    // Puts the encryption dictionary back as the file holds it before a full rewrite (see write).
    void restoreEncryptionDictionary(const std::string& target);
    // The check of checkSavedFile on a saved file opened as `stream` (taken over).
    void checkSavedStream(fz_stream* stream, const std::string& target);
    // The context a saved file is read back in, and how a fault found there is raised.
    struct SavedFileCheck {
        fz_context* ctx;
        const std::string& target;
        [[noreturn]] void fail(const std::string& what) const;
        [[noreturn]] void failMuPdf(const std::string& what) const;
    };
    struct BoxChange;
    // Every box set since opening holds, in the saved file `doc`, the value it was last set to.
    void checkSavedBoxes(const SavedFileCheck& check, pdf_document* doc);
    void checkSavedBox(const SavedFileCheck& check, pdf_obj* page, int pageIndex,
                       const BoxChange& change) const;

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

    // A page box set since opening: the page, the box's interned name and the value set.
    struct BoxChange {
        int index;
        pdf_obj* key;
        ASFixedRect rect;
    };

    std::string mPath;
    // What the document was opened with; a saved file is read back with it.
    std::string mPassword;
    fz_context* mCtx;
    pdf_document* mDoc;
    bool mPageTreeLoaded = false;
    // Closing leaves MuPDF's document and context to the end of the process (see endsWithProcess).
    bool mEndsWithProcess = false;
    // The most /Pages levels the walk went down.
    size_t mTreeDepth = 1;
    // Each page's dictionary (kept alive), in page order; null where the tree holds no usable page.
    std::vector<pdf_obj*> mPages;
    // Each page's object number, or 0 where the page is a direct object inside its parent's /Kids.
    std::vector<int> mPageNumbers;
    std::unordered_map<int, std::string> mDamagedPages; // page index -> why it cannot be used
    DocumentSecurity mSecurity;
    std::vector<std::string> mNotices;
    // Every setBox, in order; a later change of the same box supersedes an earlier one.
    std::vector<BoxChange> mChanges;
    std::unordered_set<int> mChangedPages;
    std::unordered_map<std::string, pdf_obj*> mNames;
    std::unordered_set<pdf_obj*> mKept;
};

} // namespace host
