// The read-back check of a saved PDF file: opened on its own as a reader would, with the same password,
// the same encryption, as many pages and every box set holding its value, and no repair on the way.
#include "host/pdf/PdfReadBack.h"
#include "host/pdf/PdfDocumentState.h"
#include "host/pdf/PdfShared.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/MuPdfTry.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace host::pdf {

namespace {

// Four numbers as a PDF array shows them.
std::string numbersText(const double (&numbers)[4]) {
    char text[128];
    std::snprintf(text, sizeof text, "[%g %g %g %g]", numbers[0], numbers[1], numbers[2], numbers[3]);
    return text;
}

// The document a saved file is checked against, the context the file is read back in, and how a fault
// found there is raised: as the file's, unless the memory budget refused memory meanwhile, when MuPDF
// may have taken an object it could not load for a missing one.
struct SavedFileCheck {
    const DocumentState& document;
    fz_context* ctx;
    const std::string& target;
    MuPdfMemoryWatch memory;

    [[noreturn]] void fail(const std::string& what) const {
        if (memory.ranOut())
            throw HostException(
                HostError::general,
                formatted(translated("{1}: read back, the file as written {2}: out of memory; it "
                                     "was not kept"),
                          {target, what}));
        throw HostException(HostError::fileWrite,
                            formatted(translated("{1}: read back, the file as written {2}; it was not kept"),
                                      {target, what}));
    }
    // A MuPDF failure, `failure`, while reading `what`.
    [[noreturn]] void failMuPdf(const MuPdfOutcome& failure, const std::string& what) const {
        const MuPdfOutcome judged = memory.judged(failure);
        if (judged.outOfMemory())
            throw HostException(
                HostError::general,
                formatted(translated("{1}: read back, the file as written {2}: {3}; it was not kept"),
                          {target, what, muPdfReason(ctx, judged)}));
        fail(what + " (" + muPdfReason(ctx) + ")");
    }
};

// The saved file `doc` is encrypted exactly when the document is, and opens with the same password and
// rights.
void checkSavedEncryption(const SavedFileCheck& check, pdf_document* doc) {
    fz_context* ctx = check.ctx;
    const DocumentState& document = check.document;
    bool needsPassword = false;
    bool encrypted = false;
    int granted = 0;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        needsPassword = pdf_needs_password(ctx, doc);
        encrypted = doc->crypt != nullptr;
        if (encrypted && !document.password.empty())
            granted = pdf_authenticate_password(ctx, doc, document.password.c_str());
    });
    if (!read)
        check.failMuPdf(read, translated("has an encryption that cannot be read"));
    if (encrypted != document.security.encrypted)
        check.fail(encrypted ? formatted(translated("is encrypted, and {1} is not"), {document.path})
                             : translated("is no longer encrypted"));
    if (needsPassword && document.password.empty())
        check.fail(formatted(translated("needs a password, and {1} opened without one"), {document.path}));
    if (encrypted && !document.password.empty() &&
        (granted == 0 || (document.security.ownerAuthenticated && (granted & 4) == 0)))
        check.fail(formatted(translated("does not open with the password that opened {1}"), {document.path}));
}

// The box `change` set on page `pageIndex` holds, in the saved file's `page`, the value it was set to.
void checkSavedBox(const SavedFileCheck& check, pdf_obj* page, int pageIndex, const BoxChange& change) {
    fz_context* ctx = check.ctx;
    double read[4] = {0, 0, 0, 0};
    bool fourNumbers = false;
    bool present = false;
    const MuPdfOutcome tried = muPdfTry(ctx, [&] {
        present = pdf_dict_get(ctx, page, change.key) != nullptr;
        pdf_obj* box = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, page, change.key));
        if (!pdf_is_array(ctx, box) || pdf_array_len(ctx, box) != 4)
            return;
        for (int k = 0; k < 4; ++k) {
            pdf_obj* number = pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, box, k));
            if (!pdf_is_number(ctx, number))
                return;
            read[k] = pdf_to_real(ctx, number);
        }
        fourNumbers = true;
    });
    if (!tried)
        check.failMuPdf(tried, formatted(translated("cannot read {1}"), {pageName(pageIndex)}));
    const std::string boxName = std::string("/") + pdf_to_name(ctx, change.key);
    if (change.removed) {
        if (present)
            check.fail(
                formatted(translated("still has the {1} removed from {2}"), {boxName, pageName(pageIndex)}));
        return;
    }
    if (!fourNumbers)
        check.fail(formatted(translated("has no four numbers in {1}'s {2}"), {pageName(pageIndex), boxName}));
    const double expected[4] = {change.rect.left / 65536.0, change.rect.bottom / 65536.0,
                                change.rect.right / 65536.0, change.rect.top / 65536.0};
    for (int k = 0; k < 4; ++k) {
        // A fraction is written as a decimal that reads back as the same fixed value (within one
        // fixed step of it), or where single precision is coarser than that, as the nearest float;
        // anything further off is another box.
        if (std::fabs(read[k] - expected[k]) > 1.0 / 65536 + std::fabs(expected[k]) * 1.2e-7)
            check.fail(formatted(translated("holds {1} {2} on {3} instead of {4}"),
                                 {boxName, numbersText(read), pageName(pageIndex), numbersText(expected)}));
    }
}

// The changes that count, in page order: the last value set for each box of each changed page.
std::vector<const BoxChange*> lastChanges(const std::vector<BoxChange>& changes) {
    std::vector<size_t> order(changes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&changes](size_t a, size_t b) {
        const BoxChange& x = changes[a];
        const BoxChange& y = changes[b];
        return x.index != y.index ? x.index < y.index : std::less<pdf_obj*>()(x.key, y.key);
    });
    std::vector<const BoxChange*> last;
    for (size_t i = 0; i < order.size(); ++i) {
        const BoxChange& change = changes[order[i]];
        const bool superseded = i + 1 < order.size() && changes[order[i + 1]].index == change.index &&
                                changes[order[i + 1]].key == change.key;
        if (!superseded)
            last.push_back(&change);
    }
    return last;
}

// A page of the saved file being checked; a page found by its object number is held and given back.
class CheckedPage {
  public:
    explicit CheckedPage(fz_context* ctx) : mCtx(ctx) {}
    ~CheckedPage() { release(); }
    CheckedPage(const CheckedPage&) = delete;
    CheckedPage& operator=(const CheckedPage&) = delete;

    pdf_obj* dict() const { return mPage; }
    // Finds page `index`, whose object number in the document is `number`, in the saved file `doc`.
    void find(const SavedFileCheck& check, pdf_document* doc, int index, int number) {
        release();
        pdf_obj* found = nullptr;
        // By its object number, which a full rewrite keeps too; a page that is a direct object has none
        // and is found by its place in the tree.
        const MuPdfOutcome read = muPdfTry(mCtx, [&] {
            found = number > 0 ? pdf_load_object(mCtx, doc, number) : pdf_lookup_page_obj(mCtx, doc, index);
        });
        if (!read)
            check.failMuPdf(read, formatted(translated("cannot read {1}"), {pageName(index)}));
        mPage = found;
        mHeld = number > 0;
        if (!mPage)
            check.fail(formatted(translated("has no {1}"), {pageName(index)}));
    }

    // Gives the page back, if it is held.
    void release() {
        if (mHeld)
            muPdfRelease(mCtx, [&] { pdf_drop_obj(mCtx, mPage); });
        mPage = nullptr;
        mHeld = false;
    }

  private:
    fz_context* mCtx;
    pdf_obj* mPage = nullptr;
    bool mHeld = false;
};

// Every box set since opening holds, in the saved file `doc`, the value it was last set to.
void checkSavedBoxes(const SavedFileCheck& check, pdf_document* doc) {
    fz_context* ctx = check.ctx;
    CheckedPage page(ctx);
    int pageIndex = -1;
    long pagesChecked = 0;
    for (const BoxChange* change : lastChanges(check.document.changes)) {
        if (change->index != pageIndex) {
            page.release();
            // MuPDF keeps every object it loaded; letting the checked pages go now and then keeps the
            // check's memory small on a large file.
            if (++pagesChecked % 4096 == 0)
                muPdfRelease(ctx, [&] { pdf_clear_xref(ctx, doc); });
            pageIndex = change->index;
            page.find(check, doc, pageIndex, check.document.pageNumbers[static_cast<size_t>(pageIndex)]);
        }
        checkSavedBox(check, page.dict(), pageIndex, *change);
    }
}

} // namespace

void checkSavedStream(const DocumentState& document, fz_stream* stream, const std::string& target,
                      SaveMode mode, const std::vector<OriginalEntry>& originals) {
    // The saved file is a document of its own in the document's context, which shares nothing with the
    // document but the context's caches.
    fz_context* ctx = document.ctx;
    pdf_document* doc = nullptr;
    struct Release {
        fz_context* ctx;
        pdf_document*& doc;
        ~Release() {
            muPdfRelease(ctx, [&] { pdf_drop_document(ctx, doc); });
        }
    } release{ctx, doc};
    const SavedFileCheck check{document, ctx, target, MuPdfMemoryWatch()};

    const MuPdfOutcome opened = muPdfTry(ctx, [&] { doc = pdf_open_document_with_stream(ctx, stream); });
    muPdfRelease(ctx, [&] { fz_drop_stream(ctx, stream); }); // the document keeps its own reference
    if (!opened)
        check.failMuPdf(opened, translated("cannot be opened"));

    checkSavedEncryption(check, doc);

    int pages = 0;
    if (const MuPdfOutcome counted = muPdfTry(ctx, [&] { pages = pdf_count_pages(ctx, doc); }); !counted)
        check.failMuPdf(counted, translated("has no readable page count"));
    if (pages != document.pageCount())
        check.fail(formatted(
            translatedPlural("holds {1} page instead of {2}", "holds {1} pages instead of {2}", pages),
            {std::to_string(pages), std::to_string(document.pageCount())}));

    checkSavedBoxes(check, doc);

    // A file the writer got wrong may open only because MuPDF rebuilt its cross-reference on the way.
    int repaired = 0;
    if (const MuPdfOutcome read = muPdfTry(ctx, [&] { repaired = pdf_was_repaired(ctx, doc); }); !read)
        check.failMuPdf(read, translated("cannot tell whether it opened only after a repair"));
    if (repaired)
        check.fail(translated("opens only after a repair of its cross-reference"));

    checkRewrittenObjects(document, originals, doc, mode);
}

} // namespace host::pdf
