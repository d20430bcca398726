// The helpers the files of the PDF document share (PdfShared.h).
#include "host/pdf/PdfShared.h"

#include <mupdf/fitz.h>

namespace host::pdf {

void quiet(void*, const char*) {}

std::string pageName(int index) {
    return "page " + std::to_string(static_cast<long long>(index) + 1);
}

fz_stream* openBytes(fz_context* ctx, const std::string& bytes) {
    fz_buffer* buffer = fz_new_buffer_from_copied_data(
        ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    fz_stream* stream = nullptr;
    fz_var(stream);
    fz_try(ctx) {
        stream = fz_open_buffer(ctx, buffer);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer); // the stream keeps its own reference
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return stream;
}

} // namespace host::pdf
