// Drawing a page of the PDF document with MuPDF, straight into the view's pixels.
#include "host/pdf/PdfDocument.h"
#include "host/pdf/PdfDocumentState.h"
#include "host/pdf/PdfShared.h"

#include "host/render/ViewSurface.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace host {

using namespace pdf;

void PdfDocument::renderPage(int index, const Affine& toDevice, ViewSurface& surface, const AVDevRect& clip) {
    pdf_obj* pageObject = mState->pageDictionary(index); // raises for a page out of range or damaged
    if (mState->treeDepth > maxPageTreeDepth)
        return; // MuPDF's look-up of the page would take time that grows with the square of the depth
    fz_context* ctx = mState->ctx;
    pdf_document* doc = mState->doc;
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
    pdf_obj* reference = nullptr;
    pdf_obj* mapObject = nullptr;
    bool loading = false;
    fz_var(page);
    fz_var(pixmap);
    fz_var(device);
    fz_var(reference);
    fz_var(mapObject);
    fz_var(loading);
    fz_try(ctx) {
        // The host's page list is its own walk of the page tree and holds each page's dictionary; MuPDF
        // loads a page by its own page number, which it finds from the dictionary's object number.
        reference = pdf_new_indirect(ctx, doc, pdf_obj_parent_num(ctx, pageObject), 0);
        const int number = pdf_lookup_page_number(ctx, doc, reference);
        // MuPDF 1.21's look-up of a page through its page map, the first step of pdf_load_page, loads the
        // page object by number and keeps the reference it gets, whether the page then loads or not.
        // The object is loaded here too, to know it and give both references back.
        if (doc->fwd_page_map != nullptr && number >= 0 && number < doc->map_page_count &&
            doc->fwd_page_map[number] != 0)
            mapObject = pdf_load_object(ctx, doc, doc->fwd_page_map[number]);
        loading = true;
        page = pdf_load_page(ctx, doc, number);
        fz_rect mediaBox;
        fz_matrix pageTransform;
        pdf_page_transform(ctx, page, &mediaBox, &pageTransform);
        const fz_matrix ctm = fz_concat(fz_invert_matrix(pageTransform), view);
        pixmap = fz_new_pixmap_with_data(ctx, fz_device_bgr(ctx), surface.width(), surface.height(), nullptr,
                                         1, surface.stride(), surface.pixels());
        device = fz_new_draw_device_with_bbox(ctx, fz_identity, pixmap, &bounds);
        // Drawn with the process's render cookie, so that a run with a time limit can stop it.
        pdf_run_page(ctx, page, device, ctm, renderCookie());
        fz_close_device(ctx, device);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, reinterpret_cast<fz_page*>(page));
        pdf_drop_obj(ctx, reference);
        if (mapObject != nullptr && loading)
            pdf_drop_obj(ctx, mapObject); // the look-up's
        pdf_drop_obj(ctx, mapObject);     // this function's own
    }
    fz_catch(ctx) {
        // Whatever was drawn before the error stays; the rest of the page stays white.
    }
    surface.endDirectAccess();
}

} // namespace host
