#include "host/pdf/PdfDocument.h"

#include "host/core/HostException.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/ReplacingFile.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace host {

namespace {

// How far findBox walks up /Parent before giving up; real page trees are a handful of levels deep,
// and the nodes seen so far are kept in an array this long to stop at the first node seen twice.
constexpr int maxTreeDepth = 64;

// MuPDF prints its warnings and errors to stderr by default. The backend reports errors through
// HostException with MuPDF's reason instead, and its warnings (such as a repair on opening) are noise
// for the host's callers, so both are dropped.
void quiet(void*, const char*) {}

std::string pageName(int index) {
    return "page " + std::to_string(index);
}

} // namespace

std::unique_ptr<DocumentBackend> openPdfDocument(const std::string& path) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        throw HostException(HostError::badDocument, path + ": cannot create a MuPDF context");
    fz_set_warning_callback(ctx, quiet, nullptr);
    fz_set_error_callback(ctx, quiet, nullptr);

    pdf_document* doc = nullptr;
    if (!muPdfTry(ctx, [&] { doc = pdf_open_document(ctx, path.c_str()); })) {
        const std::string reason = muPdfReason(ctx);
        fz_drop_context(ctx);
        throw HostException(HostError::badDocument, path + ": " + reason);
    }

    // The page map makes pdf_lookup_page_obj a table look-up instead of a walk of the page tree.
    // MuPDF 1.21 refuses to build it when the tree holds anything but page and /Pages dictionaries;
    // such a document still opens, with pages looked up by walking the tree, so that the good pages
    // stay usable and the bad one is reported as a damaged page when it is asked for.
    bool pageTreeLoaded = muPdfTry(ctx, [&] { pdf_load_page_tree(ctx, doc); });
    int pageCount = 0;
    if (!muPdfTry(ctx, [&] { pageCount = pdf_count_pages(ctx, doc); })) {
        const std::string reason = muPdfReason(ctx);
        muPdfTry(ctx, [&] {
            if (pageTreeLoaded)
                pdf_drop_page_tree(ctx, doc);
            pdf_drop_document(ctx, doc);
        });
        fz_drop_context(ctx);
        throw HostException(HostError::badDocument, path + ": " + reason);
    }
    // MuPDF 1.21's pdf_lookup_page_obj returns a new reference when the page map is loaded and a
    // borrowed one when it walks the tree. Which one this MuPDF does shows in the reference count of
    // page 0 looked up twice; pageDictionary gives an extra reference back at once.
    bool lookupKeeps = false;
    if (pageTreeLoaded && pageCount > 0) {
        muPdfTry(ctx, [&] {
            const int before = pdf_obj_refs(ctx, pdf_lookup_page_obj(ctx, doc, 0));
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc, 0);
            if (pdf_obj_refs(ctx, page) > before) {
                lookupKeeps = true;
                pdf_drop_obj(ctx, page);
                pdf_drop_obj(ctx, page);
            }
        });
    }
    return std::unique_ptr<DocumentBackend>(
        new PdfDocument(path, ctx, doc, pageTreeLoaded, lookupKeeps, pageCount));
}

PdfDocument::PdfDocument(std::string path, fz_context* ctx, pdf_document* doc, bool pageTreeLoaded,
                         bool lookupKeeps, int pageCount)
    : mPath(std::move(path)), mCtx(ctx), mDoc(doc), mPageTreeLoaded(pageTreeLoaded),
      mLookupKeeps(lookupKeeps), mPageCount(pageCount) {}

PdfDocument::~PdfDocument() {
    // Every drop is a plain release; the fz_try only makes sure that nothing can escape a destructor.
    for (pdf_obj* obj : mKept)
        muPdfTry(mCtx, [&] { pdf_drop_obj(mCtx, obj); });
    for (auto& entry : mNames) {
        pdf_obj* key = entry.second;
        muPdfTry(mCtx, [&] { pdf_drop_obj(mCtx, key); });
    }
    muPdfTry(mCtx, [&] {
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
        muPdfTry(mCtx, [&] { pdf_keep_obj(mCtx, obj); });
    return CosObj{static_cast<DocumentBackend*>(this), reinterpret_cast<uintptr_t>(obj)};
}

pdf_obj* PdfDocument::objectOf(CosObj obj) const {
    if (!obj.store && !obj.id)
        return nullptr;
    pdf_obj* found = reinterpret_cast<pdf_obj*>(obj.id);
    if (obj.store != static_cast<const DocumentBackend*>(this) || !mKept.count(found))
        throw HostException(HostError::badParameter, mPath + ": not an object of this document");
    return found;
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
    if (index < 0 || index >= mPageCount)
        throw HostException(HostError::pageOutOfRange, mPath + ": no " + pageName(index) +
                                                           " in a document of " + std::to_string(mPageCount) +
                                                           " pages");
    pdf_obj* page = nullptr;
    bool isDict = false;
    if (!muPdfTry(mCtx, [&] {
            page = pdf_lookup_page_obj(mCtx, mDoc, index);
            // The document's xref still holds the page, so the pointer stays valid.
            if (mLookupKeeps)
                pdf_drop_obj(mCtx, page);
            isDict = pdf_is_dict(mCtx, page);
        }))
        failMuPdf(HostError::damagedPage, mPath + ": " + pageName(index));
    if (!isDict)
        throw HostException(HostError::damagedPage, mPath + ": " + pageName(index) + " is not a dictionary");
    return page;
}

int PdfDocument::pageCount() {
    return mPageCount;
}

void PdfDocument::loadPage(int index) {
    pageDictionary(index);
}

CosObj PdfDocument::pageObject(int index) {
    return handOut(pageDictionary(index));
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
    return dictGet(dict, key).id != 0;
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
    pdf_obj* parentKey = name("Parent");

    BoxEntry box;
    double numbers[4] = {0, 0, 0, 0};
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* seen[maxTreeDepth];
            int depth = 0;
            pdf_obj* entry = nullptr;
            for (pdf_obj* node = page; node && depth < maxTreeDepth && !entry;) {
                for (int i = 0; i < depth; ++i)
                    if (seen[i] == node)
                        return; // a /Parent loop: no node above has the entry
                seen[depth++] = node;
                pdf_obj* value = pdf_resolve_indirect_chain(mCtx, pdf_dict_get(mCtx, node, key));
                if (value && !pdf_is_null(mCtx, value)) {
                    entry = value;
                    box.source = node == page ? BoxEntry::Source::own : BoxEntry::Source::inherited;
                    break;
                }
                node = pdf_resolve_indirect_chain(mCtx, pdf_dict_get(mCtx, node, parentKey));
                if (!pdf_is_dict(mCtx, node))
                    node = nullptr;
            }
            if (!entry)
                return;
            if (!pdf_is_array(mCtx, entry) || pdf_array_len(mCtx, entry) != 4) {
                box.malformed = true;
                return;
            }
            for (int i = 0; i < 4; ++i) {
                pdf_obj* element = pdf_resolve_indirect_chain(mCtx, pdf_array_get(mCtx, entry, i));
                if (!pdf_is_number(mCtx, element)) {
                    box.malformed = true;
                    return;
                }
                numbers[i] = pdf_to_real(mCtx, element);
            }
        }))
        failMuPdf(HostError::damagedPage, mPath + ": " + pageName(index) + ": cannot read /" + boxName);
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
    // a real (which MuPDF prints at float precision).
    const ASFixed values[4] = {rect.left, rect.bottom, rect.right, rect.top};
    pdf_obj* array = nullptr;
    bool failed = false;
    fz_var(array);
    fz_try(mCtx) {
        array = pdf_new_array(mCtx, mDoc, 4);
        for (ASFixed v : values) {
            if (v % fixedOne == 0)
                pdf_array_push_int(mCtx, array, v / fixedOne);
            else
                pdf_array_push_real(mCtx, array, v / 65536.0);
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
}

int PdfDocument::pageRotation(int index) {
    pdf_obj* page = pageDictionary(index);
    int rotate = 0;
    if (!muPdfTry(mCtx,
                  [&] { rotate = pdf_to_int(mCtx, pdf_dict_get_inheritable(mCtx, page, PDF_NAME(Rotate))); }))
        failMuPdf(HostError::damagedPage, mPath + ": " + pageName(index) + ": cannot read /Rotate");
    return rotate;
}

void PdfDocument::renderPage(int index, const Affine& toDevice, ViewSurface& surface, const AVDevRect& clip) {
    pdf_obj* pageObject = pageDictionary(index); // raises for a page out of range or damaged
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
    fz_var(page);
    fz_var(pixmap);
    fz_var(device);
    fz_try(mCtx) {
        page = pdf_load_page(mCtx, mDoc, index);
        fz_rect mediaBox;
        fz_matrix pageTransform;
        pdf_page_transform(mCtx, page, &mediaBox, &pageTransform);
        const fz_matrix ctm = fz_concat(fz_invert_matrix(pageTransform), view);
        pixmap = fz_new_pixmap_with_data(mCtx, fz_device_bgr(mCtx), surface.width(), surface.height(),
                                         nullptr, 1, surface.stride(), surface.pixels());
        device = fz_new_draw_device_with_bbox(mCtx, fz_identity, pixmap, &bounds);
        pdf_run_page(mCtx, page, device, ctm, nullptr);
        fz_close_device(mCtx, device);
    }
    fz_always(mCtx) {
        fz_drop_device(mCtx, device);
        fz_drop_pixmap(mCtx, pixmap);
        fz_drop_page(mCtx, reinterpret_cast<fz_page*>(page));
        // pdf_load_page keeps the page object it looked up, and with the page map loaded that look-up
        // handed out a reference of its own already (see lookupKeeps): give that one back.
        if (page != nullptr && mLookupKeeps)
            pdf_drop_obj(mCtx, pageObject);
    }
    fz_catch(mCtx) {
        // Whatever was drawn before the error stays; the rest of the page stays white.
    }
    surface.endDirectAccess();
}

void PdfDocument::save(const std::string& path, SaveMode mode) {
    const bool incremental = mode == SaveMode::incremental;
    if (incremental) {
        // MuPDF cannot append to a file it had to repair (its object offsets no longer match the
        // bytes), nor after some edits such as redactions.
        bool possible = false;
        bool repaired = false;
        if (!muPdfTry(mCtx, [&] {
                possible = pdf_can_be_saved_incrementally(mCtx, mDoc);
                repaired = pdf_was_repaired(mCtx, mDoc);
            }))
            failMuPdf(HostError::fileWrite, path);
        if (!possible)
            throw HostException(
                HostError::fileWrite,
                path + ": " +
                    (repaired ? std::string("MuPDF repaired ") + mPath + " when opening it"
                              : std::string("MuPDF cannot append to ") + mPath) +
                    ", so it cannot be saved incrementally; save with a full rewrite instead");
    }

    ReplacingFile file(path);
    pdf_write_options options = pdf_default_write_options;
    options.do_incremental = incremental ? 1 : 0;
    options.do_garbage = 0;
    // With do_incremental, pdf_write_document itself writes the original file's bytes first (from
    // the stream the document was opened on) and appends one update holding every change since
    // opening. Writing also moves doc->startxref to the written file's last xref, as if the document
    // now were that file, which would make the /Prev of a later incremental save point into bytes
    // that are not there. The document still reads the original file, so startxref is put back.
    const int64_t originalStartXref = mDoc->startxref;
    fz_output* out = nullptr;
    bool failed = false;
    fz_var(out);
    fz_try(mCtx) {
        out = fz_new_output_with_path(mCtx, file.path().c_str(), 0);
        pdf_write_document(mCtx, mDoc, out, &options);
        fz_close_output(mCtx, out);
    }
    fz_always(mCtx) {
        fz_drop_output(mCtx, out);
        mDoc->startxref = originalStartXref;
    }
    fz_catch(mCtx) {
        failed = true;
    }
    if (failed)
        failMuPdf(HostError::fileWrite, path); // the ReplacingFile removes the temporary
    file.commit();
}

} // namespace host
