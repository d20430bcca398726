// The PDF document as the host sees it: opening a file, closing it, and the Cos objects it hands out.
#include "host/pdf/PdfDocument.h"
#include "host/pdf/PdfDocumentState.h"
#include "host/pdf/PdfShared.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/FileStream.h"
#include "host/pdf/MuPdfLimits.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/PdfPageTree.h"
#include "host/pdf/PdfRepair.h"
#include "host/pdf/PdfSecurity.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace host {

using namespace pdf;

namespace {

// Whether this build runs LeakSanitizer at exit (AddressSanitizer's builds do).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakCheckedBuild = true;
#else
constexpr bool kLeakCheckedBuild = false;
#endif

// The bit that marks a page's object: its id is the page index with this bit set. MuPDF's objects are
// either small constants (names, null, true, false) or addresses, and neither reaches this bit.
constexpr uintptr_t pageTag = uintptr_t(1) << (sizeof(uintptr_t) * 8 - 1);

// A MuPDF context for one document, quiet, counting against the memory budget when there is one.
// MuPDF gives none back only when it cannot allocate one.
fz_context* newContext(const std::string& path) {
    fz_context* ctx = takeContext();
    if (!ctx)
        throw HostException(HostError::general,
                            path + ": " + translated("cannot create a MuPDF context: out of memory"));
    return ctx;
}

// Raises for `failure` to read the file called `path` at all, in `ctx`, which it closes: badDocument
// with MuPDF's reason, or memory running out.
[[noreturn]] void failReading(fz_context* ctx, const MuPdfOutcome& failure, const std::string& path) {
    const std::string reason = muPdfReason(ctx, failure);
    giveBackContext(ctx);
    throw HostException(failure.outOfMemory() ? HostError::general : HostError::badDocument,
                        path + ": " + reason);
}

// Whether the first kilobyte `start` of a file holds a PDF header ("%PDF-" and a version digit) at the
// start of a line, where readers look for it (junk before it is allowed). A text that only mentions
// "%PDF-" inside a line is no PDF file.
bool startsLikePdf(const std::string& start) {
    for (size_t at = start.find("%PDF-"); at != std::string::npos; at = start.find("%PDF-", at + 1)) {
        const bool lineStart = at == 0 || start[at - 1] == '\n' || start[at - 1] == '\r';
        const bool version = at + 5 < start.size() && start[at + 5] >= '1' && start[at + 5] <= '9';
        if (lineStart && version)
            return true;
    }
    return false;
}

// What is wrong with a file MuPDF cannot open, first in words and MuPDF's `reason` as the detail: a file
// with no PDF header near its `start` is no PDF file at all; one with a header that MuPDF cannot read
// even by rebuilding it is damaged beyond repair.
std::string whyNotOpened(const std::string& reason, const std::string& start) {
    if (reason == "invalid encryption key length")
        // MuPDF takes an RC4 or AES-128 key length (/Length) only as a multiple of 8 from 40 to 128
        // bits; other readers may fall back to 128 bits, MuPDF refuses the file.
        return formatted(translated("the file's encryption gives a key length (/Length) other than 40 to 128 "
                                    "bits in whole bytes, which MuPDF cannot decrypt with ({1})"),
                         {reason});
    if (!startsLikePdf(start))
        return formatted(translated("is not a PDF file (MuPDF: {1})"), {reason});
    return formatted(translated("is damaged beyond repair (MuPDF: {1})"), {reason});
}

// Raises for memory running out while opening the file called `path`.
[[noreturn]] void failOpeningOutOfMemory(const std::string& path) {
    throw HostException(
        HostError::general,
        path + ": " +
            translated("out of memory while opening it (MuPDF could not load every object it read)"));
}

// Reads what `state` needs to know of the file opened with `password`: its encryption, its pages and
// its signatures. MuPDF takes an object it cannot load, memory running out among the reasons, for a
// missing one, and a file whose cross-reference it cannot read for a damaged one; when the memory
// budget refused memory on the way, the file is not read as damaged but raises for memory running out.
void readDocument(DocumentState& state, const std::string& password, const MuPdfMemoryWatch& memory) {
    try {
        authenticate(state, password);
        state.password = password;
        walkPageTree(state);
        readSignatures(state);
    } catch (const HostException&) {
        if (memory.ranOut())
            failOpeningOutOfMemory(state.path);
        throw;
    }
    if (memory.ranOut())
        failOpeningOutOfMemory(state.path);
    noteRepairOnOpening(state);
}

// Opens `stream` (taken over) in `ctx` (taken over) as the document called `path`.
std::unique_ptr<DocumentBackend> openDocument(const std::string& path, fz_context* ctx, fz_stream* stream,
                                              const std::string& password) {
    const MuPdfMemoryWatch memory;
    pdf_document* doc = nullptr;
    const MuPdfOutcome opened =
        memory.judged(muPdfTry(ctx, [&] { doc = pdf_open_document_with_stream(ctx, stream); }));
    if (!opened) {
        if (opened.outOfMemory()) {
            muPdfRelease(ctx, [&] { fz_drop_stream(ctx, stream); });
            failReading(ctx, opened, path);
        }
        const std::string reason = muPdfReason(ctx);
        unsigned char head[1024];
        size_t headLength = 0;
        if (!muPdfTry(ctx, [&] {
                fz_seek(ctx, stream, 0, SEEK_SET);
                headLength = fz_read(ctx, stream, head, sizeof head);
            }))
            headLength = 0; // unread: the file is then told damaged, not "no PDF"
        muPdfRelease(ctx, [&] { fz_drop_stream(ctx, stream); });
        giveBackContext(ctx);
        const std::string start(reinterpret_cast<const char*>(head), headLength);
        throw HostException(HostError::badDocument, path + ": " + whyNotOpened(reason, start));
    }
    muPdfRelease(ctx, [&] { fz_drop_stream(ctx, stream); }); // the document keeps its own reference
    // From here the state owns the context; anything that raises closes both.
    auto state = std::make_unique<DocumentState>(path, ctx, doc);
    readDocument(*state, password, memory);
    return std::make_unique<PdfDocument>(std::move(state));
}

// Keeps `obj` alive for the document's life and wraps it as an object of `self`; anything that
// resolves to null (or nothing) becomes the null object.
CosObj handOut(DocumentState& document, DocumentBackend* self, pdf_obj* obj) {
    fz_context* ctx = document.ctx;
    bool isNull = true;
    if (const MuPdfOutcome read =
            muPdfTry(ctx, [&] { isNull = !obj || pdf_is_null(ctx, pdf_resolve_indirect_chain(ctx, obj)); });
        !read)
        document.failMuPdf(read, HostError::general, document.path + ": cannot read an object");
    if (isNull)
        return CosObj{nullptr, 0};
    if (document.kept.insert(obj).second)
        muPdfRelease(ctx, [&] { pdf_keep_obj(ctx, obj); });
    return CosObj{self, reinterpret_cast<uintptr_t>(obj)};
}

// The pdf_obj* behind a CosObj that `self` handed out (nullptr for the null object).
pdf_obj* objectOf(const DocumentState& document, const DocumentBackend* self, CosObj obj) {
    if (!obj.store && !obj.id)
        return nullptr;
    if (obj.store == self) {
        if ((obj.id & pageTag) != 0) {
            const uintptr_t index = obj.id & ~pageTag;
            if (index < document.pages.size() && document.pages[index])
                return document.pages[index];
        } else {
            pdf_obj* found = reinterpret_cast<pdf_obj*>(obj.id);
            if (document.kept.count(found))
                return found;
        }
    }
    throw HostException(HostError::badParameter, document.path + ": not an object of this document");
}

// The resolved dictionary of a CosObj (a stream's dictionary for a stream); raises badParameter for
// anything else.
pdf_obj* dictionaryOf(const DocumentState& document, const DocumentBackend* self, CosObj obj,
                      const char* operation) {
    fz_context* ctx = document.ctx;
    pdf_obj* ref = objectOf(document, self, obj);
    pdf_obj* dict = nullptr;
    // A stream's indirect reference resolves to the stream's dictionary.
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        pdf_obj* resolved = pdf_resolve_indirect_chain(ctx, ref);
        if (pdf_is_dict(ctx, resolved))
            dict = resolved;
    });
    if (!read)
        document.failMuPdf(read, HostError::general, document.path + ": cannot read an object");
    if (!dict)
        throw HostException(HostError::badParameter,
                            document.path + ": " + operation + " needs a dictionary or a stream");
    return dict;
}

} // namespace

std::unique_ptr<DocumentBackend> openPdfDocument(const std::string& path, const std::string& password) {
    // What the file system says first, in words.
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        throw HostException(
            HostError::badDocument,
            path + ": " + (errno == ENOENT ? std::string(translated("not found")) : std::strerror(errno)));
    if (S_ISDIR(info.st_mode))
        throw HostException(HostError::badDocument, path + ": " + translated("is a folder"));
    if (S_ISREG(info.st_mode) && info.st_size == 0)
        throw HostException(HostError::badDocument, path + ": " + translated("is empty"));
    fz_context* ctx = newContext(path);
    fz_stream* stream = nullptr;
    if (const MuPdfOutcome opened = muPdfTry(ctx, [&] { stream = openFileStream(ctx, path.c_str()); });
        !opened)
        failReading(ctx, opened, path);
    return openDocument(path, ctx, stream, password);
}

std::unique_ptr<DocumentBackend> openPdfDocumentFromBytes(const std::string& bytes, const std::string& name,
                                                          const std::string& password) {
    fz_context* ctx = newContext(name);
    // The document keeps the stream, and the stream the bytes.
    fz_stream* stream = nullptr;
    if (const MuPdfOutcome opened = muPdfTry(ctx, [&] { stream = openBytes(ctx, bytes); }); !opened)
        failReading(ctx, opened, name);
    return openDocument(name, ctx, stream, password);
}

PdfDocument::PdfDocument(std::unique_ptr<DocumentState> state) : mState(std::move(state)) {}

PdfDocument::~PdfDocument() = default;

const std::string& PdfDocument::path() const {
    return mState->path;
}

std::vector<std::string> PdfDocument::notices() {
    return mState->notices;
}

void PdfDocument::endsWithProcess() {
    mState->endsWithProcess = !kLeakCheckedBuild;
}

int PdfDocument::pageCount() {
    return mState->pageCount();
}

void PdfDocument::loadPage(int index) {
    mState->pageDictionary(index);
}

std::string PdfDocument::unusablePage(int index) {
    return mState->pageDamage(index);
}

CosObj PdfDocument::pageObject(int index) {
    // A page's dictionary is kept for the document's life already; its object names the page
    // instead of joining the handed-out objects, which costs nothing per page.
    mState->pageDictionary(index);
    return CosObj{static_cast<DocumentBackend*>(this), pageTag | static_cast<uintptr_t>(index)};
}

CosType PdfDocument::objectType(CosObj obj) {
    fz_context* ctx = mState->ctx;
    pdf_obj* ref = objectOf(*mState, this, obj);
    if (!ref)
        return CosNull;
    CosType type = CosNull;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        // Only an indirect reference can be a stream: pdf_is_stream looks the object number up.
        if (pdf_is_indirect(ctx, ref) && pdf_is_stream(ctx, ref)) {
            type = CosStream;
            return;
        }
        pdf_obj* value = pdf_resolve_indirect_chain(ctx, ref);
        if (pdf_is_bool(ctx, value))
            type = CosBoolean;
        else if (pdf_is_int(ctx, value))
            type = CosInteger;
        else if (pdf_is_real(ctx, value))
            type = CosFixed;
        else if (pdf_is_name(ctx, value))
            type = CosName;
        else if (pdf_is_string(ctx, value))
            type = CosString;
        else if (pdf_is_array(ctx, value))
            type = CosArray;
        else if (pdf_is_dict(ctx, value))
            type = CosDict;
    });
    if (!read)
        mState->failMuPdf(read, HostError::general, mState->path + ": cannot read an object");
    return type;
}

bool PdfDocument::dictKnown(CosObj dict, const char* key) {
    // The same answer as dictGet's, without handing out (and keeping) the value just to look at it.
    fz_context* ctx = mState->ctx;
    pdf_obj* node = dictionaryOf(*mState, this, dict, "dictKnown");
    pdf_obj* keyName = mState->name(key);
    bool known = false;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        pdf_obj* value = pdf_dict_get(ctx, node, keyName);
        known = value && !pdf_is_null(ctx, pdf_resolve_indirect_chain(ctx, value));
    });
    if (!read)
        mState->failMuPdf(read, HostError::general, mState->path + ": cannot read /" + key);
    return known;
}

CosObj PdfDocument::dictGet(CosObj dict, const char* key) {
    fz_context* ctx = mState->ctx;
    pdf_obj* node = dictionaryOf(*mState, this, dict, "dictGet");
    pdf_obj* keyName = mState->name(key);
    pdf_obj* value = nullptr;
    // pdf_dict_get reads the dictionary's own entries only; it never follows /Parent.
    if (const MuPdfOutcome read = muPdfTry(ctx, [&] { value = pdf_dict_get(ctx, node, keyName); }); !read)
        mState->failMuPdf(read, HostError::general, mState->path + ": cannot read /" + key);
    return handOut(*mState, this, value);
}

} // namespace host
