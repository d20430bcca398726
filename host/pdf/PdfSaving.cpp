// Saving the PDF document: one write path for a file and for memory. What each kind of save needs is
// put in place, MuPDF writes the incremental update or full rewrite, the appended cross-reference is
// joined into one piece, and the result is read back before anything is replaced or handed out.
#include "host/pdf/PdfDocument.h"
#include "host/pdf/PdfDocumentState.h"
#include "host/pdf/PdfShared.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/FileStream.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/PdfLongNames.h"
#include "host/pdf/PdfReadBack.h"
#include "host/pdf/PdfRepair.h"
#include "host/pdf/PdfRewriteCheck.h"
#include "host/pdf/PdfXrefJoining.h"
#include "host/pdf/ReplacingFile.h"
#include "host/pdf/SaveDestination.h"
#include "host/pdf/UpdateMark.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <memory>
#include <vector>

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
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        possible = pdf_can_be_saved_incrementally(ctx, document.doc);
        repaired = pdf_was_repaired(ctx, document.doc);
    });
    if (!read)
        document.failMuPdf(read, HostError::fileWrite, target);
    if (!possible)
        throw HostException(
            HostError::fileWrite,
            formatted(repaired
                          ? translated("{1}: MuPDF repaired {2} when opening it, so it cannot be saved "
                                       "incrementally; save with a full rewrite instead")
                          : translated("{1}: MuPDF cannot append an update to {2}, so it cannot be saved "
                                       "incrementally; save with a full rewrite instead"),
                      {target, document.path}));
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
    int error = FZ_ERROR_NONE;
    fz_var(raw);
    fz_var(error);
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
        error = caughtError(ctx);
    }
    if (error != FZ_ERROR_NONE)
        document.failMuPdf(MuPdfOutcome(error), HostError::fileWrite,
                           target + ": cannot read the file's encryption dictionary again");
}

// Drops a trailer /ID that is not two strings from an unencrypted document before a full rewrite. A
// repaired file may carry one (a damaged one read as it stands); MuPDF writes it on as it is, and
// other readers then stumble over the whole file. The /ID only names the file; an unencrypted file
// does without one. An encrypted file's key may depend on it, so there it stays as it is.
void dropMalformedIdentifier(const DocumentState& document) {
    fz_context* ctx = document.ctx;
    pdf_document* doc = document.doc;
    const MuPdfOutcome checked = muPdfTry(ctx, [&] {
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
        document.failMuPdf(checked, HostError::fileWrite,
                           document.path + ": cannot check the file identifier");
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
    int error = FZ_ERROR_NONE;
    fz_var(writtenStartXref);
    fz_var(error);
    fz_try(ctx) {
        pdf_write_document(ctx, doc, out, &options);
        fz_close_output(ctx, out);
    }
    fz_always(ctx) {
        writtenStartXref = doc->startxref;
        doc->startxref = originalStartXref;
    }
    fz_catch(ctx) {
        error = caughtError(ctx);
    }
    if (error != FZ_ERROR_NONE)
        document.failMuPdf(MuPdfOutcome(error), HostError::fileWrite, target);
    return incremental && writtenStartXref != originalStartXref ? writtenStartXref : -1;
}

// Reads back the saved file that `open` (MuPDF calls) opens, saved in `mode` from the input whose
// objects `originals` locates, as checkSavedFile says.
template <typename Open>
void readBack(const DocumentState& document, const std::string& target, SaveMode mode,
              const std::vector<OriginalEntry>& originals, Open&& open) {
    fz_stream* stream = nullptr;
    if (const MuPdfOutcome opened = muPdfTry(document.ctx, [&] { stream = open(); }); !opened)
        document.failMuPdf(opened, HostError::fileWrite, target + ": cannot read the written file back");
    checkSavedStream(document, stream, target, mode, originals);
}

// What a save in `mode` needs before MuPDF writes.
void prepare(DocumentState& document, SaveMode mode, const std::string& target) {
    document.repairsOnSaving.clear();
    // MuPDF copies the trailer it read into the one it writes: a mark there is an earlier update's.
    if (const MuPdfOutcome dropped =
            muPdfTry(document.ctx, [&] { dropEarlierMark(document.ctx, document.doc); });
        !dropped)
        document.failMuPdf(dropped, HostError::fileWrite, target);
    if (mode == SaveMode::incremental) {
        checkAppendable(document, target);
    } else {
        restoreEncryptionDictionary(document, target);
        dropMalformedIdentifier(document);
        // MuPDF writes every object, and gives up on the first it cannot read.
        repairUnwritableObjects(document, document.repairsOnSaving);
    }
}

// The one write path: the document written to `destination`, called `target` in messages, its
// appended cross-reference joined, and the result read back.
void writeChecked(DocumentState& document, SaveMode mode, SaveDestination& destination,
                  const std::string& target) {
    prepare(document, mode, target);
    // An update carries the length and SHA-256 of the file it is appended to, by which undo knows it
    // and gives that file back (UpdateMark.h).
    UpdateMark mark;
    if (mode == SaveMode::incremental) {
        const MuPdfOutcome hashed = markOfOpenedFile(document.ctx, document.doc, mark);
        if (!hashed)
            document.failMuPdf(hashed, HostError::fileWrite, target + ": cannot read " + document.path);
    }
    // Where the input holds each object, for the comparison of what was written anew with it; and the
    // long names MuPDF read cut short put back whole in what it will write.
    const std::vector<OriginalEntry> originals = originalEntries(document);
    restoreLongNames(document, originals, mode);
    const int64_t updateXref = writeDocument(document, destination.output(), mode, target);
    destination.written();
    if (updateXref >= 0) {
        const std::string section = destination.tail(updateXref);
        const std::string joined = withUpdateMark(joinUpdateXref(document.ctx, document.doc, section), mark);
        if (joined != section)
            destination.replaceTail(updateXref, joined);
    }
    // Nothing replaces the target, nor is handed out, unless it reads back as written.
    readBack(document, target, mode, originals, [&] { return destination.openWritten(); });
}

} // namespace

void PdfDocument::save(const std::string& path, SaveMode mode) {
    ReplacingFile file(path); // removes the temporary unless committed
    FileDestination destination(mState->ctx, file.path(), path);
    writeChecked(*mState, mode, destination, path);
    file.commit();
}

void PdfDocument::saveInto(const std::string& path, SaveMode mode, ReplacingGroup& group) {
    auto file = std::make_unique<ReplacingFile>(path); // removes the temporary unless committed
    FileDestination destination(mState->ctx, file->path(), path);
    writeChecked(*mState, mode, destination, path);
    group.add(std::move(file));
}

std::string PdfDocument::saveToBytes(SaveMode mode) {
    const std::string target = mState->path + " in memory";
    // The input and a little more: an incremental save writes the input's bytes, then the update.
    const int64_t input = mState->doc->file_size;
    const size_t expected =
        input > 0 ? static_cast<size_t>(input) + static_cast<size_t>(input) / 8 + 4096 : 0;
    MemoryDestination destination(mState->ctx, target, expected);
    writeChecked(*mState, mode, destination, target);
    return std::move(destination.bytes());
}

const std::vector<std::string>& PdfDocument::repairsOnSaving() const {
    return mState->repairsOnSaving;
}

void PdfDocument::checkSavedFile(const std::string& path, const std::string& target, SaveMode mode) {
    fz_context* ctx = mState->ctx;
    readBack(*mState, target, mode, originalEntries(*mState),
             [&] { return openFileStream(ctx, path.c_str()); });
}

void PdfDocument::checkSavedBytes(const std::string& bytes, const std::string& target, SaveMode mode) {
    fz_context* ctx = mState->ctx;
    readBack(*mState, target, mode, originalEntries(*mState), [&] { return openBytes(ctx, bytes); });
}

} // namespace host
