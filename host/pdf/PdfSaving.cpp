// Saving the PDF document, to a file or into memory: what each kind of save needs is put in place,
// MuPDF writes the incremental update or full rewrite, the appended cross-reference is joined into one
// piece, and the result is read back before anything is replaced or handed out.
#include "host/pdf/PdfDocument.h"
#include "host/pdf/PdfDocumentState.h"
#include "host/pdf/PdfShared.h"

#include "host/core/HostException.h"
#include "host/pdf/FileStream.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/PdfReadBack.h"
#include "host/pdf/PdfXrefJoining.h"
#include "host/pdf/ReplacingFile.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace host {

using namespace pdf;

namespace {

// What an incremental save needs: MuPDF can append an update to the file. It cannot to a file it had
// to repair (its object offsets no longer match the bytes), to one whose cross-reference mixes tables
// and streams, nor after some edits such as redactions.
void checkAppendable(const DocumentState& document, const std::string& target) {
    fz_context* ctx = document.ctx;
    bool possible = false;
    bool repaired = false;
    const bool read = muPdfTry(ctx, [&] {
        possible = pdf_can_be_saved_incrementally(ctx, document.doc);
        repaired = pdf_was_repaired(ctx, document.doc);
    });
    if (!read)
        document.failMuPdf(HostError::fileWrite, target);
    if (!possible)
        throw HostException(HostError::fileWrite,
                            target + ": " +
                                (repaired
                                     ? std::string("MuPDF repaired ") + document.path + " when opening it"
                                     : std::string("MuPDF cannot append an update to ") + document.path) +
                                ", so it cannot be saved incrementally; save with a full rewrite instead");
}

// Puts the encryption dictionary back as the file holds it before a full rewrite. MuPDF decrypts the
// strings of every object it loads from an encrypted file, except the encryption dictionary, which it
// reads before it knows the key. A repair throws every loaded object away, and the dictionary is then
// loaded again like any other: its /O, /U, /OE and /UE come back "decrypted", that is garbled, and a
// full rewrite that keeps the encryption would write them so, and the file would open with no
// password at all. The dictionary is read again from the file's bytes without decryption and put in
// place before the whole file is written.
void restoreEncryptionDictionary(const DocumentState& document, const std::string& target) {
    fz_context* ctx = document.ctx;
    pdf_document* doc = document.doc;
    pdf_obj* raw = nullptr;
    bool failed = false;
    fz_var(raw);
    fz_var(failed);
    fz_try(ctx) {
        pdf_obj* entry = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Encrypt));
        if (doc->crypt && pdf_is_indirect(ctx, entry)) {
            const int number = pdf_to_num(ctx, entry);
            raw = pdf_load_unencrypted_object(ctx, doc, number);
            if (pdf_is_dict(ctx, raw))
                pdf_update_object(ctx, doc, number, raw);
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, raw);
    }
    fz_catch(ctx) {
        failed = true;
    }
    if (failed)
        document.failMuPdf(HostError::fileWrite,
                           target + ": cannot read the file's encryption dictionary again");
}

// Drops a trailer /ID that is not two strings from an unencrypted document before a full rewrite. A
// repaired file may carry one (a damaged one read as it stands); MuPDF writes it on as it is, and
// other readers then stumble over the whole file. The /ID only names the file; an unencrypted file
// does without one. An encrypted file's key may depend on it, so there it stays as it is.
void dropMalformedIdentifier(const DocumentState& document) {
    fz_context* ctx = document.ctx;
    pdf_document* doc = document.doc;
    const bool checked = muPdfTry(ctx, [&] {
        pdf_obj* trailer = pdf_trailer(ctx, doc);
        pdf_obj* id = pdf_dict_get(ctx, trailer, PDF_NAME(ID));
        if (!id || doc->crypt)
            return;
        const bool twoStrings = pdf_is_array(ctx, id) && pdf_array_len(ctx, id) == 2 &&
                                pdf_is_string(ctx, pdf_array_get(ctx, id, 0)) &&
                                pdf_is_string(ctx, pdf_array_get(ctx, id, 1));
        if (!twoStrings)
            pdf_dict_del(ctx, trailer, PDF_NAME(ID));
    });
    if (!checked)
        document.failMuPdf(HostError::fileWrite, document.path + ": cannot check the file identifier");
}

// Writes the document to `out` (incremental update or full rewrite) and closes it; `target` names it in
// errors. Returns where the appended update's cross-reference table or stream starts, or -1 when none
// was written (a full rewrite, or nothing to append).
int64_t writeDocument(const DocumentState& document, fz_output* out, SaveMode mode,
                      const std::string& target) {
    fz_context* ctx = document.ctx;
    pdf_document* doc = document.doc;
    const bool incremental = mode == SaveMode::incremental;
    pdf_write_options options = pdf_default_write_options;
    options.do_incremental = incremental ? 1 : 0;
    options.do_garbage = 0;
    // With do_incremental, pdf_write_document itself writes the original file's bytes first (from
    // the stream the document was opened on) and appends one update holding every change since
    // opening. Writing also moves doc->startxref to the written file's last xref, as if the document
    // now were that file, which would make the /Prev of a later incremental save point into bytes
    // that are not there. The document still reads the original file, so startxref is put back.
    const int64_t originalStartXref = doc->startxref;
    int64_t writtenStartXref = -1;
    bool failed = false;
    fz_var(writtenStartXref);
    fz_var(failed);
    fz_try(ctx) {
        pdf_write_document(ctx, doc, out, &options);
        fz_close_output(ctx, out);
    }
    fz_always(ctx) {
        writtenStartXref = doc->startxref;
        doc->startxref = originalStartXref;
    }
    fz_catch(ctx) {
        failed = true;
    }
    if (failed)
        document.failMuPdf(HostError::fileWrite, target);
    return incremental && writtenStartXref != originalStartXref ? writtenStartXref : -1;
}

// Reads back the saved file that `open` (MuPDF calls) opens, as checkSavedFile says.
template <typename Open>
void readBack(const DocumentState& document, const std::string& target, Open&& open) {
    fz_stream* stream = nullptr;
    if (!muPdfTry(document.ctx, [&] { stream = open(); }))
        document.failMuPdf(HostError::fileWrite, target + ": cannot read the written file back");
    checkSavedStream(document, stream, target);
}

// What a save in `mode` needs before MuPDF writes.
void prepare(DocumentState& document, SaveMode mode, const std::string& target) {
    if (mode == SaveMode::incremental) {
        checkAppendable(document, target);
    } else {
        restoreEncryptionDictionary(document, target);
        dropMalformedIdentifier(document);
    }
}

// The saved file at `path` with the appended update's cross-reference, which starts at `updateXref`,
// joined, in place.
void joinUpdateXrefInFile(const DocumentState& document, const std::string& path, int64_t updateXref,
                          const std::string& target) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file)
        throw HostException(HostError::fileWrite,
                            target + ": cannot reopen the written file: " + std::strerror(errno));
    struct Close {
        std::FILE* file;
        ~Close() { std::fclose(file); }
    } close{file};
    std::string section;
    char chunk[65536];
    if (fseeko(file, static_cast<off_t>(updateXref), SEEK_SET) != 0)
        throw HostException(HostError::fileWrite,
                            target + ": cannot read the written file back: " + std::strerror(errno));
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        section.append(chunk, n);
    if (std::ferror(file))
        throw HostException(HostError::fileWrite,
                            target + ": cannot read the written file back: " + std::strerror(errno));
    const std::string joined = joinUpdateXref(document.ctx, document.doc, section);
    if (joined == section)
        return;
    // The joined section is longer: it is written over the old one from the same place, so the
    // startxref at the end, which points at its start, stays right.
    if (fseeko(file, static_cast<off_t>(updateXref), SEEK_SET) != 0 ||
        std::fwrite(joined.data(), 1, joined.size(), file) != joined.size() || std::fflush(file) != 0)
        throw HostException(
            HostError::fileWrite,
            target + ": cannot write the written file's cross-reference again: " + std::strerror(errno));
}

// An output into memory that behaves as a file does: it can seek, tell, truncate and be read back,
// all of which an incremental save needs. MuPDF's own buffer output cannot seek.
struct MemoryFile {
    fz_buffer* buffer;
    size_t position;
};

void memoryFileWrite(fz_context* ctx, void* state, const void* data, size_t size) {
    MemoryFile* file = static_cast<MemoryFile*>(state);
    const size_t end = file->position + size;
    if (end > file->buffer->cap)
        fz_resize_buffer(ctx, file->buffer, std::max(end, file->buffer->cap * 2));
    if (file->position > file->buffer->len)
        std::memset(file->buffer->data + file->buffer->len, 0, file->position - file->buffer->len);
    std::memcpy(file->buffer->data + file->position, data, size);
    file->position = end;
    file->buffer->len = std::max(file->buffer->len, end);
}

void memoryFileSeek(fz_context* ctx, void* state, int64_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(state);
    const int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(file->position)
                         : whence == SEEK_END ? static_cast<int64_t>(file->buffer->len)
                                              : 0;
    if (base + offset < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek before the start of the memory file");
    file->position = static_cast<size_t>(base + offset);
}

int64_t memoryFileTell(fz_context*, void* state) {
    return static_cast<int64_t>(static_cast<MemoryFile*>(state)->position);
}

void memoryFileTruncate(fz_context*, void* state) {
    MemoryFile* file = static_cast<MemoryFile*>(state);
    file->buffer->len = std::min(file->buffer->len, file->position);
}

fz_stream* memoryFileRead(fz_context* ctx, void* state) {
    return fz_open_buffer(ctx, static_cast<MemoryFile*>(state)->buffer);
}

} // namespace

void PdfDocument::save(const std::string& path, SaveMode mode) {
    fz_context* ctx = mState->ctx;
    prepare(*mState, mode, path);
    ReplacingFile file(path);
    fz_output* out = nullptr;
    // Opened for appending, MuPDF writes into the temporary as it is, owner-only, instead of removing
    // it and making a new one with the umask's permissions; it is empty, so nothing comes before.
    if (!muPdfTry(ctx, [&] { out = fz_new_output_with_path(ctx, file.path().c_str(), 1); }))
        mState->failMuPdf(HostError::fileWrite, path); // the ReplacingFile removes the temporary
    int64_t updateXref = -1;
    try {
        updateXref = writeDocument(*mState, out, mode, path);
    } catch (...) {
        muPdfRelease(ctx, [&] { fz_drop_output(ctx, out); });
        throw;
    }
    muPdfRelease(ctx, [&] { fz_drop_output(ctx, out); });
    if (updateXref >= 0)
        joinUpdateXrefInFile(*mState, file.path(), updateXref, path);
    // Nothing replaces the target unless it reads back as written.
    checkSavedFile(file.path(), path);
    file.commit();
}

std::string PdfDocument::saveToBytes(SaveMode mode) {
    fz_context* ctx = mState->ctx;
    const std::string target = mState->path + " in memory";
    prepare(*mState, mode, target);
    fz_buffer* buffer = nullptr;
    fz_output* out = nullptr;
    MemoryFile file{nullptr, 0};
    if (!muPdfTry(ctx, [&] {
            buffer = fz_new_buffer(ctx, 4096);
            file.buffer = buffer;
            out = fz_new_output(ctx, 0, &file, memoryFileWrite, nullptr, nullptr);
            out->seek = memoryFileSeek;
            out->tell = memoryFileTell;
            out->truncate = memoryFileTruncate;
            out->as_stream = memoryFileRead;
        })) {
        muPdfRelease(ctx, [&] { fz_drop_buffer(ctx, buffer); });
        mState->failMuPdf(HostError::fileWrite, target);
    }
    auto release = [&] {
        muPdfRelease(ctx, [&] {
            fz_drop_output(ctx, out);
            fz_drop_buffer(ctx, buffer);
        });
    };
    int64_t updateXref = -1;
    try {
        updateXref = writeDocument(*mState, out, mode, target);
    } catch (...) {
        release();
        throw;
    }
    unsigned char* data = nullptr;
    size_t size = 0;
    if (!muPdfTry(ctx, [&] { size = fz_buffer_storage(ctx, buffer, &data); })) {
        const std::string reason = muPdfReason(ctx);
        release();
        throw HostException(HostError::fileWrite, target + ": " + reason);
    }
    std::string bytes(reinterpret_cast<const char*>(data), size);
    release();
    if (updateXref >= 0 && static_cast<uint64_t>(updateXref) < bytes.size())
        bytes.replace(static_cast<size_t>(updateXref), std::string::npos,
                      joinUpdateXref(ctx, mState->doc, bytes.substr(static_cast<size_t>(updateXref))));
    checkSavedBytes(bytes, target);
    return bytes;
}

void PdfDocument::checkSavedFile(const std::string& path, const std::string& target) {
    fz_context* ctx = mState->ctx;
    readBack(*mState, target, [&] { return openFileStream(ctx, path.c_str()); });
}

void PdfDocument::checkSavedBytes(const std::string& bytes, const std::string& target) {
    fz_context* ctx = mState->ctx;
    readBack(*mState, target, [&] { return openBytes(ctx, bytes); });
}

} // namespace host
