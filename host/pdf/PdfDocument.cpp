#include "host/pdf/PdfDocument.h"
#include "host/pdf/PdfShared.h"
#include "host/pdf/FileStream.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/MuPdfLimits.h"
#include "host/pdf/MuPdfTry.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>
#include <limits>

namespace host {

using namespace pdf;

namespace pdf {

// Declared, and said what they do, in PdfShared.h.

void quiet(void*, const char*) {}

std::string pageName(int index) {
    return "page " + std::to_string(static_cast<long long>(index) + 1);
}

fz_stream* openBytes(fz_context* ctx, const std::string& bytes) {
    fz_stream* stream = nullptr;
    fz_buffer* buffer = nullptr;
    fz_var(stream);
    fz_var(buffer);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                bytes.size());
        stream = fz_open_buffer(ctx, buffer);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        stream = nullptr;
    }
    return stream;
}

} // namespace pdf

namespace {

// The bit that marks a page's object: its id is the page index with this bit set. MuPDF's objects are
// either small constants (names, null, true, false) or addresses, and neither reaches this bit.
constexpr uintptr_t pageTag = uintptr_t(1) << (sizeof(uintptr_t) * 8 - 1);

// The real to write for the fixed value `v`: the shortest decimal, to at most five places (which
// always tell 16.16 values apart), that reads back through MuPDF as `v` again. MuPDF holds reals in
// single precision and prints them as short as they stay the same float, so a TrimBox of 42.52 read
// in, handed to the plug-in as fixed 2786591 and set as the MediaBox is written as 42.52, not
// 42.520006, the float nearest to v / 65536. A value the decimals cannot give back (a large one whose
// float is coarser than 1/65536) is written as the float nearest to it.
float realFor(ASFixed v) {
    const double exact = v / 65536.0;
    double scale = 1;
    for (int places = 1; places <= 5; ++places) {
        scale *= 10;
        const float decimal = static_cast<float>(std::round(exact * scale) / scale);
        if (std::llround(static_cast<double>(decimal) * 65536.0) == static_cast<long long>(v))
            return decimal;
    }
    return static_cast<float>(exact);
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
    fz_context* ctx = fz_new_context(muPdfAllocator(), nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        throw HostException(HostError::badDocument, path + ": cannot create a MuPDF context");
    fz_set_warning_callback(ctx, quiet, nullptr);
    fz_set_error_callback(ctx, quiet, nullptr);
    fz_stream* stream = nullptr;
    if (!muPdfTry(ctx, [&] { stream = openFileStream(ctx, path.c_str()); })) {
        const std::string reason = muPdfReason(ctx);
        fz_drop_context(ctx);
        throw HostException(HostError::badDocument, path + ": " + reason);
    }
    return PdfDocument::open(path, ctx, stream, password);
}

std::unique_ptr<DocumentBackend> openPdfDocumentFromBytes(const std::string& bytes, const std::string& name,
                                                          const std::string& password) {
    fz_context* ctx = fz_new_context(muPdfAllocator(), nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        throw HostException(HostError::badDocument, name + ": cannot create a MuPDF context");
    // The document keeps the stream, and the stream the bytes.
    fz_stream* stream = openBytes(ctx, bytes);
    if (!stream) {
        const std::string reason = muPdfReason(ctx);
        fz_drop_context(ctx);
        throw HostException(HostError::badDocument, name + ": " + reason);
    }
    return PdfDocument::open(name, ctx, stream, password);
}

std::unique_ptr<DocumentBackend> PdfDocument::open(const std::string& path, fz_context* ctx,
                                                   fz_stream* stream, const std::string& password) {
    fz_set_warning_callback(ctx, quiet, nullptr);
    fz_set_error_callback(ctx, quiet, nullptr);
    pdf_document* doc = nullptr;
    const bool opened = muPdfTry(ctx, [&] { doc = pdf_open_document_with_stream(ctx, stream); });
    if (!opened) {
        // What is wrong first, in words, and MuPDF's reason as the detail: a file with no PDF header
        // near its start is no PDF file at all; one with a header that MuPDF cannot read even by
        // rebuilding it is damaged beyond repair.
        const std::string reason = muPdfReason(ctx);
        unsigned char head[1024];
        size_t headLength = 0;
        if (!muPdfTry(ctx, [&] {
                fz_seek(ctx, stream, 0, SEEK_SET);
                headLength = fz_read(ctx, stream, head, sizeof head);
            }))
            headLength = 0; // unread: the file is then told damaged, not "no PDF"
        muPdfRelease(ctx, [&] { fz_drop_stream(ctx, stream); });
        fz_drop_context(ctx);
        const std::string start(reinterpret_cast<const char*>(head), headLength);
        std::string what;
        if (reason == "invalid encryption key length")
            // MuPDF takes an RC4 or AES-128 key length (/Length) only as a multiple of 8 from 40 to
            // 128 bits; other readers may fall back to 128 bits, MuPDF refuses the file.
            what = formatted(
                translated("the file's encryption gives a key length (/Length) other than 40 to 128 "
                           "bits in whole bytes, which MuPDF cannot decrypt with ({1})"),
                {reason});
        else if (start.find("%PDF-") == std::string::npos)
            what = formatted(translated("is not a PDF file (MuPDF: {1})"), {reason});
        else
            what = formatted(translated("is damaged beyond repair (MuPDF: {1})"), {reason});
        throw HostException(HostError::badDocument, path + ": " + what);
    }
    muPdfRelease(ctx, [&] { fz_drop_stream(ctx, stream); }); // the document keeps its own reference
    // From here the document owns the context; anything that raises closes both.
    std::unique_ptr<PdfDocument> document(new PdfDocument(path, ctx, doc));
    document->authenticate(password);
    document->mPassword = password;
    document->walkPageTree();
    document->readSignatures();
    if (document->mSecurity.repaired)
        // Readers rebuild a damaged file each in their own way, and so may find other pages in it.
        document->mNotices.push_back(formatted(
            translatedPlural("the file is damaged and was repaired when opened; its {1} page is the page "
                             "tree as MuPDF rebuilt it (other readers, repairing differently, may count "
                             "other pages)",
                             "the file is damaged and was repaired when opened; its {1} pages are the page "
                             "tree as MuPDF rebuilt it (other readers, repairing differently, may count "
                             "other pages)",
                             static_cast<long>(document->mPages.size())),
            {std::to_string(document->mPages.size())}));
    return document;
}

PdfDocument::PdfDocument(std::string path, fz_context* ctx, pdf_document* doc)
    : mPath(std::move(path)), mCtx(ctx), mDoc(doc) {}

PdfDocument::~PdfDocument() {
    // Every drop is a plain release; the fz_try only makes sure that nothing can escape a destructor.
    for (pdf_obj* page : mPages)
        muPdfRelease(mCtx, [&] { pdf_drop_obj(mCtx, page); });
    for (pdf_obj* obj : mKept)
        muPdfRelease(mCtx, [&] { pdf_drop_obj(mCtx, obj); });
    for (auto& entry : mNames) {
        pdf_obj* key = entry.second;
        muPdfRelease(mCtx, [&] { pdf_drop_obj(mCtx, key); });
    }
    if (mEndsWithProcess) {
        // Held in a list that lives as long as the process, so that what is left stays reachable (no
        // leak for LeakSanitizer) and the operating system frees it at once when the process ends.
        static auto* left = new std::vector<std::pair<fz_context*, pdf_document*>>;
        left->emplace_back(mCtx, mDoc);
        return;
    }
    muPdfRelease(mCtx, [&] {
        if (mPageTreeLoaded)
            pdf_drop_page_tree(mCtx, mDoc);
        pdf_drop_document(mCtx, mDoc);
    });
    fz_drop_context(mCtx);
}

void PdfDocument::failMuPdf(HostError code, const std::string& what) const {
    throw HostException(code, what + ": " + muPdfReason(mCtx));
}

pdf_obj* PdfDocument::name(const char* key) {
    if (!key || !*key)
        throw HostException(HostError::badParameter, mPath + ": an empty key");
    const auto found = mNames.find(key);
    if (found != mNames.end())
        return found->second;
    pdf_obj* made = nullptr;
    if (!muPdfTry(mCtx, [&] { made = pdf_new_name(mCtx, key); }))
        failMuPdf(HostError::general, mPath + ": cannot make the name /" + key);
    mNames.emplace(key, made);
    return made;
}

CosObj PdfDocument::handOut(pdf_obj* obj) {
    bool isNull = true;
    if (!muPdfTry(mCtx, [&] { isNull = !obj || pdf_is_null(mCtx, pdf_resolve_indirect_chain(mCtx, obj)); }))
        failMuPdf(HostError::general, mPath + ": cannot read an object");
    if (isNull)
        return CosObj{nullptr, 0};
    if (mKept.insert(obj).second)
        muPdfRelease(mCtx, [&] { pdf_keep_obj(mCtx, obj); });
    return CosObj{static_cast<DocumentBackend*>(this), reinterpret_cast<uintptr_t>(obj)};
}

pdf_obj* PdfDocument::objectOf(CosObj obj) const {
    if (!obj.store && !obj.id)
        return nullptr;
    if (obj.store == static_cast<const DocumentBackend*>(this)) {
        if ((obj.id & pageTag) != 0) {
            const uintptr_t index = obj.id & ~pageTag;
            if (index < mPages.size() && mPages[index])
                return mPages[index];
        } else {
            pdf_obj* found = reinterpret_cast<pdf_obj*>(obj.id);
            if (mKept.count(found))
                return found;
        }
    }
    throw HostException(HostError::badParameter, mPath + ": not an object of this document");
}

pdf_obj* PdfDocument::dictionaryOf(CosObj obj, const char* operation) {
    pdf_obj* ref = objectOf(obj);
    pdf_obj* dict = nullptr;
    // A stream's indirect reference resolves to the stream's dictionary.
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* resolved = pdf_resolve_indirect_chain(mCtx, ref);
            if (pdf_is_dict(mCtx, resolved))
                dict = resolved;
        }))
        failMuPdf(HostError::general, mPath + ": cannot read an object");
    if (!dict)
        throw HostException(HostError::badParameter,
                            mPath + ": " + operation + " needs a dictionary or a stream");
    return dict;
}

pdf_obj* PdfDocument::pageDictionary(int index) {
    const int count = pageCount();
    if (index < 0 || index >= count)
        throw HostException(HostError::pageOutOfRange, mPath + ": no page index " + std::to_string(index) +
                                                           " in a document of " + std::to_string(count) +
                                                           " pages");
    const auto damage = mDamagedPages.find(index);
    if (damage != mDamagedPages.end())
        throw HostException(HostError::damagedPage, mPath + ": " + pageName(index) + ": " + damage->second);
    return mPages[static_cast<size_t>(index)];
}

int PdfDocument::pageCount() {
    return static_cast<int>(mPages.size());
}

void PdfDocument::loadPage(int index) {
    pageDictionary(index);
}

CosObj PdfDocument::pageObject(int index) {
    // A page's dictionary is kept for the document's life already; its object names the page
    // instead of joining the handed-out objects, which costs nothing per page.
    pageDictionary(index);
    return CosObj{static_cast<DocumentBackend*>(this), pageTag | static_cast<uintptr_t>(index)};
}

CosType PdfDocument::objectType(CosObj obj) {
    pdf_obj* ref = objectOf(obj);
    if (!ref)
        return CosNull;
    CosType type = CosNull;
    if (!muPdfTry(mCtx, [&] {
            // Only an indirect reference can be a stream: pdf_is_stream looks the object number up.
            if (pdf_is_indirect(mCtx, ref) && pdf_is_stream(mCtx, ref)) {
                type = CosStream;
                return;
            }
            pdf_obj* value = pdf_resolve_indirect_chain(mCtx, ref);
            if (pdf_is_bool(mCtx, value))
                type = CosBoolean;
            else if (pdf_is_int(mCtx, value))
                type = CosInteger;
            else if (pdf_is_real(mCtx, value))
                type = CosFixed;
            else if (pdf_is_name(mCtx, value))
                type = CosName;
            else if (pdf_is_string(mCtx, value))
                type = CosString;
            else if (pdf_is_array(mCtx, value))
                type = CosArray;
            else if (pdf_is_dict(mCtx, value))
                type = CosDict;
        }))
        failMuPdf(HostError::general, mPath + ": cannot read an object");
    return type;
}

bool PdfDocument::dictKnown(CosObj dict, const char* key) {
    // The same answer as dictGet's, without handing out (and keeping) the value just to look at it.
    pdf_obj* node = dictionaryOf(dict, "dictKnown");
    pdf_obj* keyName = name(key);
    bool known = false;
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* value = pdf_dict_get(mCtx, node, keyName);
            known = value && !pdf_is_null(mCtx, pdf_resolve_indirect_chain(mCtx, value));
        }))
        failMuPdf(HostError::general, mPath + ": cannot read /" + key);
    return known;
}

CosObj PdfDocument::dictGet(CosObj dict, const char* key) {
    pdf_obj* node = dictionaryOf(dict, "dictGet");
    pdf_obj* keyName = name(key);
    pdf_obj* value = nullptr;
    // pdf_dict_get reads the dictionary's own entries only; it never follows /Parent.
    if (!muPdfTry(mCtx, [&] { value = pdf_dict_get(mCtx, node, keyName); }))
        failMuPdf(HostError::general, mPath + ": cannot read /" + key);
    return handOut(value);
}

BoxEntry PdfDocument::findBox(int index, const char* boxName) {
    pdf_obj* page = pageDictionary(index);
    pdf_obj* key = name(boxName);

    BoxEntry box;
    double numbers[4] = {0, 0, 0, 0};
    // What is wrong with a malformed entry; `length` for wrongLength, `element` (from 1) for notANumber.
    enum class Problem { none, notAnArray, wrongLength, notANumber } problem = Problem::none;
    int length = 0;
    int element = 0;
    if (!muPdfTry(mCtx, [&] {
            bool own = false;
            pdf_obj* entry = nearestEntry(mCtx, page, key, own);
            if (!entry)
                return;
            box.source = own ? BoxEntry::Source::own : BoxEntry::Source::inherited;
            if (!pdf_is_array(mCtx, entry)) {
                problem = Problem::notAnArray;
                return;
            }
            length = pdf_array_len(mCtx, entry);
            if (length != 4) {
                problem = Problem::wrongLength;
                return;
            }
            for (int i = 0; i < 4; ++i) {
                pdf_obj* value = pdf_resolve_indirect_chain(mCtx, pdf_array_get(mCtx, entry, i));
                if (!pdf_is_number(mCtx, value)) {
                    problem = Problem::notANumber;
                    element = i + 1;
                    return;
                }
                numbers[i] = pdf_to_real(mCtx, value);
            }
        }))
        failMuPdf(HostError::damagedPage, mPath + ": " + pageName(index) + ": cannot read /" + boxName);
    box.malformed = problem != Problem::none;
    switch (problem) {
    case Problem::none:
        break;
    case Problem::notAnArray:
        box.problem = "not an array";
        break;
    case Problem::wrongLength:
        box.problem = std::to_string(length) + " elements, not 4";
        break;
    case Problem::notANumber:
        box.problem = "element " + std::to_string(element) + " is not a number";
        break;
    }
    if (box.source != BoxEntry::Source::missing && !box.malformed) {
        box.x0 = numbers[0];
        box.y0 = numbers[1];
        box.x1 = numbers[2];
        box.y1 = numbers[3];
    }
    return box;
}

void PdfDocument::setBox(int index, const char* boxName, const ASFixedRect& rect) {
    pdf_obj* page = pageDictionary(index);
    pdf_obj* key = name(boxName);

    // [left bottom right top]; a whole number of points is written as an integer, anything else as
    // the shortest decimal that reads back as the same fixed value (see realFor).
    const ASFixed values[4] = {rect.left, rect.bottom, rect.right, rect.top};

    // A page whose own entry holds these four values already (as the host reads them) is left as it
    // is: setting a box to what it is changes nothing, so a second crop appends no revision.
    bool same = false;
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* current = pdf_resolve_indirect_chain(mCtx, pdf_dict_get(mCtx, page, key));
            if (!pdf_is_array(mCtx, current) || pdf_array_len(mCtx, current) != 4)
                return;
            for (int k = 0; k < 4; ++k) {
                pdf_obj* number = pdf_resolve_indirect_chain(mCtx, pdf_array_get(mCtx, current, k));
                if (!pdf_is_number(mCtx, number) ||
                    std::llround(static_cast<double>(pdf_to_real(mCtx, number)) * 65536.0) != values[k])
                    return;
            }
            same = true;
        }))
        failMuPdf(HostError::general, mPath + ": " + pageName(index) + ": cannot read /" + boxName);
    if (same)
        return;
    // Checked only for a change that would really happen.
    if (!mSecurity.changesAllowed)
        throw HostException(
            HostError::permissionDenied,
            mPath + ": " + pageName(index) + ": cannot write /" + boxName +
                ": the document's permissions do not allow changes without the owner password");
    pdf_obj* array = nullptr;
    bool failed = false;
    fz_var(array);
    fz_try(mCtx) {
        array = pdf_new_array(mCtx, mDoc, 4);
        for (ASFixed v : values) {
            if (v % fixedOne == 0)
                pdf_array_push_int(mCtx, array, v / fixedOne);
            else
                pdf_array_push_real(mCtx, array, realFor(v));
        }
        pdf_dict_put(mCtx, page, key, array);
    }
    fz_always(mCtx) {
        pdf_drop_obj(mCtx, array);
    }
    fz_catch(mCtx) {
        failed = true;
    }
    if (failed)
        failMuPdf(HostError::general, mPath + ": " + pageName(index) + ": cannot write /" + boxName);
    mChanges.push_back(BoxChange{index, key, rect});
    mChangedPages.insert(index);
}

bool PdfDocument::boxesChanged(int index) {
    return mChangedPages.count(index) != 0;
}

int PdfDocument::pageRotation(int index) {
    pdf_obj* page = pageDictionary(index);
    int rotate = 0;
    // Up /Parent as findBox goes, with the same bound, instead of MuPDF's inheritable look-up, which
    // gives up with an error on a deep tree.
    if (!muPdfTry(mCtx, [&] {
            bool own = false;
            pdf_obj* value = nearestEntry(mCtx, page, PDF_NAME(Rotate), own);
            rotate = pdf_is_number(mCtx, value) ? pdf_to_int(mCtx, value) : 0;
        }))
        failMuPdf(HostError::damagedPage, mPath + ": " + pageName(index) + ": cannot read /Rotate");
    return rotate;
}

void PdfDocument::renderPage(int index, const Affine& toDevice, ViewSurface& surface, const AVDevRect& clip) {
    pdf_obj* pageObject = pageDictionary(index); // raises for a page out of range or damaged
    if (mTreeDepth > maxPageTreeDepth)
        return; // MuPDF's look-up of the page would take time that grows with the square of the depth
    // MuPDF runs a page through its own page transform (crop box, /Rotate, y flip) and then the matrix
    // given; undoing its transform first leaves exactly the view's own.
    const fz_matrix view = {static_cast<float>(toDevice.a), static_cast<float>(toDevice.b),
                            static_cast<float>(toDevice.c), static_cast<float>(toDevice.d),
                            static_cast<float>(toDevice.e), static_cast<float>(toDevice.f)};
    const fz_irect bounds = {clip.left, clip.top, clip.right, clip.bottom};
    surface.beginDirectAccess();
    pdf_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    pdf_obj* loadedObject = nullptr;
    pdf_obj* reference = nullptr;
    fz_var(page);
    fz_var(pixmap);
    fz_var(device);
    fz_var(loadedObject);
    fz_var(reference);
    fz_try(mCtx) {
        // The host's page list is its own walk of the page tree and holds each page's dictionary; MuPDF
        // loads a page by its own page number, which it finds from the dictionary's object number.
        reference = pdf_new_indirect(mCtx, mDoc, pdf_obj_parent_num(mCtx, pageObject), 0);
        page = pdf_load_page(mCtx, mDoc, pdf_lookup_page_number(mCtx, mDoc, reference));
        loadedObject = page->obj;
        fz_rect mediaBox;
        fz_matrix pageTransform;
        pdf_page_transform(mCtx, page, &mediaBox, &pageTransform);
        const fz_matrix ctm = fz_concat(fz_invert_matrix(pageTransform), view);
        pixmap = fz_new_pixmap_with_data(mCtx, fz_device_bgr(mCtx), surface.width(), surface.height(),
                                         nullptr, 1, surface.stride(), surface.pixels());
        device = fz_new_draw_device_with_bbox(mCtx, fz_identity, pixmap, &bounds);
        // Drawn with the process's render cookie, so that a run with a time limit can stop it.
        pdf_run_page(mCtx, page, device, ctm, renderCookie());
        fz_close_device(mCtx, device);
    }
    fz_always(mCtx) {
        fz_drop_device(mCtx, device);
        fz_drop_pixmap(mCtx, pixmap);
        fz_drop_page(mCtx, reinterpret_cast<fz_page*>(page));
        pdf_drop_obj(mCtx, reference);
        // pdf_load_page keeps the page object it looked up, and with the page map loaded MuPDF 1.21's
        // look-up handed out a reference of its own already: give that one back.
        if (loadedObject != nullptr && mPageTreeLoaded)
            pdf_drop_obj(mCtx, loadedObject);
    }
    fz_catch(mCtx) {
        // Whatever was drawn before the error stays; the rest of the page stays white.
    }
    surface.endDirectAccess();
}

} // namespace host
