// The helpers the files of the PDF document share (PdfShared.h).
#include "host/pdf/PdfShared.h"

#include "host/core/Translation.h"

#include <mupdf/fitz.h>

#include <mutex>
#include <vector>

namespace host::pdf {

void quiet(void*, const char*) {}

namespace {

// Contexts given back, at most a few: a run opens one document at a time, or a few.
constexpr size_t kMostSpares = 2;

struct Spares {
    std::mutex mutex;
    std::vector<fz_context*> contexts;
};

Spares& spares() {
    static Spares* kept = new Spares(); // lives as long as the process, so that no context is dropped late
    return *kept;
}

} // namespace

fz_context* takeContext() {
    {
        Spares& kept = spares();
        const std::lock_guard<std::mutex> lock(kept.mutex);
        if (!kept.contexts.empty()) {
            fz_context* ctx = kept.contexts.back();
            kept.contexts.pop_back();
            return ctx;
        }
    }
    fz_context* ctx = fz_new_context(muPdfAllocator(), nullptr, FZ_STORE_DEFAULT);
    if (ctx) {
        fz_set_warning_callback(ctx, quiet, nullptr);
        fz_set_error_callback(ctx, quiet, nullptr);
    }
    return ctx;
}

void giveBackContext(fz_context* ctx) {
    if (ctx == nullptr)
        return;
    // What the store and the glyph cache hold belongs to the document that closed.
    fz_empty_store(ctx);
    fz_purge_glyph_cache(ctx);
    fz_flush_warnings(ctx);
    {
        Spares& kept = spares();
        const std::lock_guard<std::mutex> lock(kept.mutex);
        if (kept.contexts.size() < kMostSpares) {
            kept.contexts.push_back(ctx);
            return;
        }
    }
    fz_drop_context(ctx);
}

void dropSpareContexts() {
    Spares& kept = spares();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    for (fz_context* ctx : kept.contexts)
        fz_drop_context(ctx);
    kept.contexts.clear();
}

std::string pageName(int index) {
    return formatted(translated("page {1}"), {std::to_string(static_cast<long long>(index) + 1)});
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
