// bare-crop: the main job done with MuPDF alone, as the yardstick of kalvet-host's speed. It opens a
// PDF, sets the crop box and the media box of every page that has its own TrimBox to that box, and
// saves an incremental update: the same work kalvet-host does through the plug-in, without the host,
// the plug-in or its host calls.
//
//   bare-crop IN.pdf OUT.pdf
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare-crop IN.pdf OUT.pdf\n");
        return 1;
    }
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (ctx == nullptr)
        return 2;
    int status = 0;
    pdf_document* doc = nullptr;
    fz_output* out = nullptr;
    fz_var(doc);
    fz_var(out);
    fz_try(ctx) {
        doc = pdf_open_document(ctx, argv[1]);
        pdf_load_page_tree(ctx, doc);
        int pages = pdf_count_pages(ctx, doc);
        for (int index = 0; index < pages; ++index) {
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc, index);
            pdf_obj* trim = pdf_dict_get(ctx, page, PDF_NAME(TrimBox));
            if (!pdf_is_array(ctx, trim) || pdf_array_len(ctx, trim) != 4)
                continue;
            float v[4];
            for (int i = 0; i < 4; ++i)
                v[i] = pdf_array_get_real(ctx, trim, i);
            float box[4] = {std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                            std::max(v[1], v[3])};
            for (pdf_obj* key : {PDF_NAME(CropBox), PDF_NAME(MediaBox)}) {
                pdf_obj* array = pdf_new_array(ctx, doc, 4);
                for (float number : box)
                    pdf_array_push_real(ctx, array, number);
                pdf_dict_put_drop(ctx, page, key, array);
            }
        }
        pdf_write_options options = pdf_default_write_options;
        options.do_incremental = 1;
        out = fz_new_output_with_path(ctx, argv[2], 0);
        pdf_write_document(ctx, doc, out, &options);
        fz_close_output(ctx, out);
    }
    fz_always(ctx) {
        fz_drop_output(ctx, out);
        pdf_drop_document(ctx, doc);
    }
    fz_catch(ctx) {
        std::fprintf(stderr, "bare-crop: %s\n", fz_caught_message(ctx));
        status = 3;
    }
    fz_drop_context(ctx);
    return status;
}
