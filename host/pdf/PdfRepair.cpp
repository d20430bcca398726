// Repair of a damaged PDF file: the cross-reference rebuilt as MuPDF rebuilds it on opening, and the
// notice a repaired file carries.
#include "host/pdf/PdfRepair.h"
#include "host/pdf/PdfDocumentState.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/PdfInputObjects.h"
#include "host/pdf/RawObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace host::pdf {

MuPdfOutcome repairCrossReference(fz_context* ctx, pdf_document* doc) {
    return muPdfTry(ctx, [&] {
        // The steps MuPDF itself takes when it repairs a file on opening.
        if (doc->xref_index)
            std::memset(doc->xref_index, 0, sizeof(int) * static_cast<size_t>(doc->max_xref_len));
        pdf_repair_xref(ctx, doc);
        pdf_repair_obj_stms(ctx, doc);
        pdf_repair_trailer(ctx, doc);
        // Objects read during the repair were not decrypted.
        if (doc->crypt)
            pdf_clear_xref(ctx, doc);
    });
}

void noteRepairOnOpening(DocumentState& document) {
    if (!document.security.repaired)
        return;
    // Readers rebuild a damaged file each in their own way, and so may find other pages in it.
    document.notices.push_back(formatted(
        translatedPlural("the file is damaged and was repaired when opened; its {1} page is the page "
                         "tree as MuPDF rebuilt it (other readers, repairing differently, may count "
                         "other pages)",
                         "the file is damaged and was repaired when opened; its {1} pages are the page "
                         "tree as MuPDF rebuilt it (other readers, repairing differently, may count "
                         "other pages)",
                         static_cast<long>(document.pages.size())),
        {std::to_string(document.pages.size())}));
}

} // namespace host::pdf

namespace host::pdf {

namespace {

// MuPDF's copy of `value`, read from the file by our parser, in `doc`; references stay references.
// MuPDF calls: run inside muPdfTry.
pdf_obj* muPdfObject(fz_context* ctx, pdf_document* doc, const RawValue& value) {
    switch (value.kind) {
    case RawValue::Kind::null:
    case RawValue::Kind::word: // as MuPDF reads one
        return PDF_NULL;
    case RawValue::Kind::boolean:
        return value.text == "true" ? PDF_TRUE : PDF_FALSE;
    case RawValue::Kind::number: {
        // A number beyond what MuPDF's objects hold (an integer past 64 bits, a real past single
        // precision) is one more thing it cannot read: left out, as null.
        const bool whole = value.text.find('.') == std::string::npos;
        const double limit = whole ? 9.2e18 : static_cast<double>(std::numeric_limits<float>::max());
        if (!(std::fabs(value.number) <= limit))
            return PDF_NULL;
        if (whole)
            return pdf_new_int(ctx, static_cast<int64_t>(value.number));
        return pdf_new_real(ctx, static_cast<float>(value.number));
    }
    case RawValue::Kind::name:
        return pdf_new_name(ctx, value.text.c_str());
    case RawValue::Kind::string:
        return pdf_new_string(ctx, value.text.data(), value.text.size());
    case RawValue::Kind::reference:
        return pdf_new_indirect(ctx, doc, value.objectNumber, value.generation);
    case RawValue::Kind::array: {
        pdf_obj* array = pdf_new_array(ctx, doc, static_cast<int>(value.items.size()));
        for (const RawValue& item : value.items)
            pdf_array_push_drop(ctx, array, muPdfObject(ctx, doc, item));
        return array;
    }
    case RawValue::Kind::dictionary: {
        pdf_obj* dict = pdf_new_dict(ctx, doc, static_cast<int>(value.entries.size()));
        for (const auto& [key, item] : value.entries)
            pdf_dict_puts_drop(ctx, dict, key.text.c_str(), muPdfObject(ctx, doc, item));
        return dict;
    }
    }
    return PDF_NULL;
}

// Adds to `referred` every object number `object` refers to, below it.
void collectReferences(fz_context* ctx, pdf_obj* object, std::vector<bool>& referred) {
    bool indirect = false;
    int number = 0;
    int length = 0;
    bool array = false;
    bool dict = false;
    if (!muPdfTry(ctx, [&] {
            indirect = pdf_is_indirect(ctx, object);
            number = indirect ? pdf_to_num(ctx, object) : 0;
            array = !indirect && pdf_is_array(ctx, object);
            dict = !indirect && pdf_is_dict(ctx, object);
            length = array ? pdf_array_len(ctx, object) : dict ? pdf_dict_len(ctx, object) : 0;
        }))
        return;
    if (indirect) {
        if (number > 0 && static_cast<size_t>(number) < referred.size())
            referred[static_cast<size_t>(number)] = true;
        return;
    }
    for (int k = 0; k < length; ++k) {
        pdf_obj* item = nullptr;
        if (muPdfTry(ctx, [&] {
                item = array ? pdf_array_get(ctx, object, k) : pdf_dict_get_val(ctx, object, k);
            }))
            collectReferences(ctx, item, referred);
    }
}

// The bytes of object `number` as the file holds them, from `offset` to its "endobj" (at most 64 MB).
std::string objectBytes(fz_context* ctx, pdf_document* doc, int64_t offset) {
    std::string bytes;
    for (size_t want = 4096; want <= (size_t(64) << 20); want *= 4) {
        bytes.resize(want);
        size_t got = 0;
        if (!muPdfTry(ctx, [&] {
                fz_seek(ctx, doc->file, offset, SEEK_SET);
                got = fz_read(ctx, doc->file, reinterpret_cast<unsigned char*>(&bytes[0]), want);
            }))
            return {};
        bytes.resize(got);
        if (bytes.find("endobj") != std::string::npos || got < want)
            break;
    }
    return bytes;
}

// Puts `value` in place of object `number` of `doc`, with `data` as its stream data, still encoded by
// its filters, when it is `streamed`.
MuPdfOutcome putRepaired(fz_context* ctx, pdf_document* doc, int number, const RawValue& value, bool streamed,
                         const std::string& data) {
    pdf_obj* repaired = nullptr;
    pdf_obj* reference = nullptr;
    fz_buffer* buffer = nullptr;
    int error = FZ_ERROR_NONE;
    fz_var(repaired);
    fz_var(reference);
    fz_var(buffer);
    fz_var(error);
    fz_try(ctx) {
        repaired = muPdfObject(ctx, doc, value);
        pdf_update_object(ctx, doc, number, repaired);
        if (streamed) {
            reference = pdf_new_indirect(ctx, doc, number, 0);
            buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(data.data()),
                                                    data.size());
            pdf_update_stream(ctx, doc, reference, buffer, 1);
        }
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
        pdf_drop_obj(ctx, reference);
        pdf_drop_obj(ctx, repaired);
    }
    fz_catch(ctx) {
        error = caughtError(ctx);
    }
    return MuPdfOutcome(error);
}

// An object of the file that MuPDF cannot read.
struct Unreadable {
    int number;
    int generation;
    int64_t offset; // in the file, or the number of the object stream that holds it, negated
    std::string reason;
};

// How many objects the cross-reference of `document` holds.
int objectCount(DocumentState& document) {
    fz_context* ctx = document.ctx;
    int length = 0;
    if (const MuPdfOutcome counted = muPdfTry(ctx, [&] { length = pdf_xref_len(ctx, document.doc); });
        !counted)
        document.failMuPdf(counted, HostError::fileWrite, document.path + ": cannot read its objects");
    return length;
}

// The objects of the `length` in `document` that are in the file or an object stream and that MuPDF
// cannot load, with its reason.
std::vector<Unreadable> unreadableObjects(DocumentState& document, int length) {
    fz_context* ctx = document.ctx;
    pdf_document* doc = document.doc;
    std::vector<Unreadable> unreadable;
    const MuPdfMemoryWatch memory;
    for (int number = 1; number < length; ++number) {
        char type = 0;
        int64_t offset = 0;
        int generation = 0;
        muPdfTry(ctx, [&] {
            const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, number);
            if (entry) {
                type = entry->type;
                offset = entry->ofs;
                generation = entry->gen;
            }
        });
        if (type != 'n' && type != 'o')
            continue;
        pdf_obj* object = nullptr;
        const MuPdfOutcome loaded =
            memory.judged(muPdfTry(ctx, [&] { object = pdf_load_object(ctx, doc, number); }));
        if (loaded) {
            muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, object); });
            continue;
        }
        if (loaded.outOfMemory())
            document.failMuPdf(loaded, HostError::general, document.path + ": cannot read its objects");
        unreadable.push_back(Unreadable{number, type == 'n' ? generation : 0, type == 'n' ? offset : -offset,
                                        muPdfReason(ctx)});
    }
    return unreadable;
}

// What refers to what, from the trailer and every object that reads: true for each of the `length`
// object numbers something refers to.
std::vector<bool> referredObjects(fz_context* ctx, pdf_document* doc, int length) {
    std::vector<bool> referred(static_cast<size_t>(length), false);
    pdf_obj* trailer = nullptr;
    muPdfTry(ctx, [&] { trailer = pdf_trailer(ctx, doc); });
    collectReferences(ctx, trailer, referred);
    for (int number = 1; number < length; ++number) {
        pdf_obj* object = nullptr;
        if (!muPdfTry(ctx, [&] { object = pdf_load_object(ctx, doc, number); }))
            continue;
        collectReferences(ctx, object, referred);
        muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, object); });
    }
    return referred;
}

// The damaged object as a message names it: "N G".
std::string objectName(const Unreadable& damaged) {
    return std::to_string(damaged.number) + " " + std::to_string(damaged.generation);
}

// Leaves out `damaged`, to which nothing refers.
void leaveOut(DocumentState& document, const Unreadable& damaged, std::vector<std::string>& repairs) {
    const std::string object = objectName(damaged);
    if (const MuPdfOutcome left =
            muPdfTry(document.ctx, [&] { pdf_delete_object(document.ctx, document.doc, damaged.number); });
        !left)
        document.failMuPdf(left, HostError::fileWrite, document.path + ": object " + object);
    repairs.push_back(formatted(translated("object {1}, which MuPDF cannot read ({2}) and to which nothing "
                                           "refers, is left out"),
                                {object, damaged.reason}));
}

// Writes `damaged` as null: it is in an object stream whose data cannot be decoded, which holds nothing
// any reader can read, so the object is null for every one of them.
void writeAsNull(DocumentState& document, const Unreadable& damaged, std::vector<std::string>& repairs) {
    const std::string object = objectName(damaged);
    if (const MuPdfOutcome put =
            putRepaired(document.ctx, document.doc, damaged.number, RawValue(), false, "");
        !put)
        document.failMuPdf(put, HostError::fileWrite,
                           document.path + ": object " + object + " cannot be repaired");
    repairs.push_back(formatted(translated("object {1}, which cannot be read ({2}), is written as "
                                           "null, as readers take it"),
                                {object, damaged.reason}));
}

// Whether our parser reads `bytes`, the damaged object's, whole, without leaving anything out.
bool readsWhole(const std::string& bytes, const Unreadable& damaged) {
    RawValue strict;
    bool stream = false;
    return damaged.offset >= 0 ? parseIndirectObject(bytes.data(), bytes.size(), damaged.number, strict,
                                                     &stream) == RawParse::done
                               : parseValue(bytes.data(), bytes.size(), strict) == RawParse::done;
}

// The stream data of `bytes`, from `streamStart` to the "endstream" at `streamEnd`: the stream's own
// /Length in `value` where "endstream" follows it, else up to the keyword, whose end of line before it
// belongs to it.
std::string streamData(const std::string& bytes, const RawValue& value, size_t streamStart,
                       size_t streamEnd) {
    size_t declared = std::string::npos;
    for (const auto& [key, item] : value.entries)
        if (key.text == "Length" && item.kind == RawValue::Kind::number && item.number >= 0)
            declared = static_cast<size_t>(item.number);
    if (declared != std::string::npos && streamStart + declared <= streamEnd) {
        size_t after = streamStart + declared;
        while (after < streamEnd && (bytes[after] == '\r' || bytes[after] == '\n'))
            ++after;
        if (after == streamEnd)
            streamEnd = streamStart + declared;
    }
    if (streamEnd != streamStart + declared) {
        if (streamEnd > streamStart && bytes[streamEnd - 1] == '\n')
            --streamEnd;
        if (streamEnd > streamStart && bytes[streamEnd - 1] == '\r')
            --streamEnd;
    }
    return bytes.substr(streamStart, streamEnd - streamStart);
}

// Reads `damaged`, to which something refers, again with our own parser, leaving out what it cannot
// read, and puts it in place with its stream data as the file holds it.
void rereadAndPut(DocumentState& document, const Unreadable& damaged, std::vector<std::string>& repairs) {
    fz_context* ctx = document.ctx;
    pdf_document* doc = document.doc;
    const std::string object = objectName(damaged);
    RawValue value;
    size_t streamStart = 0;
    std::string bytes;
    if (damaged.offset >= 0) {
        bytes = objectBytes(ctx, doc, damaged.offset);
        if (parseObjectLeniently(bytes.data(), bytes.size(), damaged.number, value, &streamStart) !=
            RawParse::done)
            value.kind = RawValue::Kind::null;
    } else {
        // In an object stream: no stream of its own.
        bytes = objectStreamMember(ctx, doc, static_cast<int>(-damaged.offset), damaged.number);
        if (bytes.empty()) {
            writeAsNull(document, damaged, repairs);
            return;
        }
        if (parseValueLeniently(bytes.data(), bytes.size(), value) != RawParse::done)
            value.kind = RawValue::Kind::null;
    }
    // An object read whole, which MuPDF could not read only for the others in its object stream,
    // is written as it is: nothing to say.
    const bool whole = readsWhole(bytes, damaged);
    // The stream data runs to "endstream".
    const size_t streamEnd = streamStart > 0 ? bytes.find("endstream", streamStart) : std::string::npos;
    const bool usable =
        value.kind == RawValue::Kind::dictionary || (value.kind != RawValue::Kind::null && streamStart == 0);
    if (!usable || (streamStart > 0 && streamEnd == std::string::npos))
        throw HostException(HostError::fileWrite,
                            formatted(translated("{1}: object {2} cannot be written back: MuPDF cannot read "
                                                 "it ({3}), and it cannot be repaired"),
                                      {document.path, object, damaged.reason}));
    const std::string data = streamStart > 0 ? streamData(bytes, value, streamStart, streamEnd) : "";
    const MuPdfOutcome put = putRepaired(ctx, doc, damaged.number, value, streamStart > 0, data);
    if (!put)
        document.failMuPdf(put, HostError::fileWrite,
                           document.path + ": object " + object + " cannot be repaired");
    if (!whole)
        repairs.push_back(
            formatted(translated("object {1}, which MuPDF cannot read ({2}), is written as kalvet-host reads "
                                 "it, leaving out what it cannot read either"),
                      {object, damaged.reason}));
}

} // namespace

void repairUnwritableObjects(DocumentState& document, std::vector<std::string>& repairs) {
    const int length = objectCount(document);
    const std::vector<Unreadable> unreadable = unreadableObjects(document, length);
    if (unreadable.empty())
        return;
    const std::vector<bool> referred = referredObjects(document.ctx, document.doc, length);
    for (const Unreadable& damaged : unreadable) {
        if (referred[static_cast<size_t>(damaged.number)])
            rereadAndPut(document, damaged, repairs);
        else
            leaveOut(document, damaged, repairs);
    }
}

} // namespace host::pdf
