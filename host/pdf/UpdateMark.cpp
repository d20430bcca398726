// kalvet-host's mark on the updates it appends: written into the update's trailer when it is saved,
// and checked against the file's bytes before `undo` removes the last update.
#include "host/pdf/UpdateMark.h"

#include "host/pdf/MuPdfTry.h"
#include "host/pdf/PdfShared.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace host::pdf {

namespace {

constexpr const char* kMarkKey = "KalvetHostUpdate";

std::string hexOf(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * size);
    for (size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

bool isSpace(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0';
}

// The startxref of the revision that `prefix` ends with: "startxref", its offset, "%%EOF" and nothing
// after but the end of a line; -1 when it does not end so.
int64_t startXrefAtEnd(const std::string& prefix) {
    size_t end = prefix.size();
    while (end > 0 && isSpace(prefix[end - 1]))
        --end;
    if (end < 5 || prefix.compare(end - 5, 5, "%%EOF") != 0)
        return -1;
    const size_t keyword = prefix.rfind("startxref", end - 5);
    if (keyword == std::string::npos || end - 5 - keyword > 64)
        return -1;
    size_t at = keyword + 9;
    while (at < end - 5 && isSpace(prefix[at]))
        ++at;
    int64_t offset = 0;
    size_t digits = 0;
    for (; at < end - 5 && prefix[at] >= '0' && prefix[at] <= '9' && digits < 18; ++at, ++digits)
        offset = offset * 10 + (prefix[at] - '0');
    while (at < end - 5 && isSpace(prefix[at]))
        ++at;
    return digits > 0 && at == end - 5 ? offset : -1;
}

} // namespace

std::string sha256Hex(const char* data, size_t size) {
    fz_sha256 state;
    fz_sha256_init(&state);
    fz_sha256_update(&state, reinterpret_cast<const unsigned char*>(data), size);
    unsigned char digest[32];
    fz_sha256_final(&state, digest);
    return hexOf(digest, sizeof digest);
}

MuPdfOutcome markOfOpenedFile(fz_context* ctx, pdf_document* doc, UpdateMark& mark) {
    std::vector<unsigned char> block(1 << 16);
    unsigned char* buffer = block.data();
    fz_sha256 state;
    fz_sha256_init(&state);
    int64_t length = 0;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        fz_seek(ctx, doc->file, 0, SEEK_SET);
        for (size_t got; (got = fz_read(ctx, doc->file, buffer, 1 << 16)) > 0;
             length += static_cast<int64_t>(got))
            fz_sha256_update(&state, buffer, got);
    });
    if (read) {
        unsigned char digest[32];
        fz_sha256_final(&state, digest);
        mark = UpdateMark{length, hexOf(digest, sizeof digest)};
    }
    return read;
}

void dropEarlierMark(fz_context* ctx, pdf_document* doc) {
    pdf_dict_dels(ctx, pdf_trailer(ctx, doc), kMarkKey);
}

std::string withUpdateMark(const std::string& section, const UpdateMark& mark) {
    // A table's trailer dictionary follows the keyword "trailer"; a stream's dictionary follows "obj".
    const bool table = section.compare(0, 4, "xref") == 0;
    const size_t keyword = table ? section.find("trailer") : section.find("obj");
    if (keyword == std::string::npos || mark.before < 0 || mark.sha256.size() != 64)
        return section;
    const size_t open = section.find("<<", keyword);
    if (open == std::string::npos)
        return section;
    const std::string entry = std::string("/") + kMarkKey + "<</Before " + std::to_string(mark.before) +
                              "/SHA256/" + mark.sha256 + ">>";
    std::string marked = section;
    marked.insert(open + 2, entry);
    return marked;
}

namespace {

// Opens `bytes` with MuPDF (no password: the structure is readable without) and reads what undo
// needs from the last trailer. False, with MuPDF's reason in `why`, when it does not open.
struct LastTrailer {
    bool repaired = false, marked = false, hasPrev = false;
    int64_t before = -1, prev = -1, startXref = -1;
    int pages = 0;
    char sha256[65] = "";
};
bool readLastTrailer(const std::string& bytes, LastTrailer& last, std::string& why) {
    // A context of the host's, quiet: MuPDF's own errors and warnings are not printed, its reason is told.
    fz_context* ctx = pdf::takeContext();
    if (ctx == nullptr) {
        why = translated("out of memory");
        return false;
    }
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        doc = pdf_open_document_with_stream(ctx, stream);
        last.pages = pdf_count_pages(ctx, doc);
        last.repaired = pdf_was_repaired(ctx, doc);
        pdf_obj* trailer = pdf_trailer(ctx, doc);
        pdf_obj* prev = pdf_dict_get(ctx, trailer, PDF_NAME(Prev));
        last.hasPrev = pdf_is_int(ctx, prev);
        last.prev = pdf_to_int64(ctx, prev);
        last.startXref = doc->startxref;
        pdf_obj* mark = pdf_dict_gets(ctx, trailer, kMarkKey);
        last.marked = pdf_is_dict(ctx, mark);
        pdf_obj* before = pdf_dict_gets(ctx, mark, "Before");
        if (pdf_is_int(ctx, before))
            last.before = pdf_to_int64(ctx, before);
        std::snprintf(last.sha256, sizeof last.sha256, "%s",
                      pdf_to_name(ctx, pdf_dict_gets(ctx, mark, "SHA256")));
    });
    if (!read)
        why = read.outOfMemory()
                  ? muPdfReason(ctx, read)
                  : formatted(translated("not readable as a PDF file (MuPDF: {1})"), {muPdfReason(ctx)});
    muPdfRelease(ctx, [&] {
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    });
    pdf::giveBackContext(ctx);
    return static_cast<bool>(read);
}

} // namespace

EarlierRevision earlierRevisionOf(const std::string& bytes) {
    using Refusal = EarlierRevision::Refusal;
    EarlierRevision result;
    LastTrailer last;
    if (!readLastTrailer(bytes, last, result.detail)) {
        result.refusal = Refusal::unreadable;
        return result;
    }
    if (last.repaired) {
        result.refusal = Refusal::repaired;
        return result;
    }
    if (!last.marked) {
        result.refusal = last.hasPrev ? Refusal::notOurs : Refusal::noUpdate;
        return result;
    }
    const int64_t before = last.before;
    if (before <= 0 || before >= static_cast<int64_t>(bytes.size()) || !last.hasPrev ||
        last.startXref < before) {
        result.refusal = Refusal::notLast;
        return result;
    }
    const std::string prefix = bytes.substr(0, static_cast<size_t>(before));
    // The update is the last: one startxref after the bytes it was appended to, its own. The bytes
    // before it end with the revision its /Prev names, when they end as a revision should (a file cut
    // short may not, and MuPDF appends to it all the same).
    size_t startXrefs = 0;
    for (size_t at = bytes.find("startxref", static_cast<size_t>(before)); at != std::string::npos;
         at = bytes.find("startxref", at + 9))
        ++startXrefs;
    const int64_t prefixStartXref = startXrefAtEnd(prefix);
    if (startXrefs != 1 || (prefixStartXref >= 0 && prefixStartXref != last.prev)) {
        result.refusal = Refusal::notLast;
        return result;
    }
    if (sha256Hex(prefix.data(), prefix.size()) != last.sha256) {
        result.refusal = Refusal::changedBefore;
        return result;
    }
    LastTrailer earlier;
    if (!readLastTrailer(prefix, earlier, result.detail) || earlier.repaired) {
        if (earlier.repaired)
            result.detail = translated("MuPDF had to repair it");
        result.refusal = Refusal::earlierUnreadable;
        return result;
    }
    result.length = before;
    return result;
}

} // namespace host::pdf
