// The check that a save wrote back every object it rewrote as the input holds it, from both files'
// bytes read by our own parser.
#include "host/pdf/PdfRewriteCheck.h"
#include "host/pdf/PdfDocumentState.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/RawObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <unordered_map>

namespace host::pdf {

namespace {

// The keys the document meant to change, for each object it changed, and every key it changed on a
// page (for a page written inside its parent).
struct Intended {
    std::unordered_map<int, std::vector<std::string>> byObject;
    std::vector<std::string> onPages;
};

Intended intendedChanges(const DocumentState& document) {
    Intended intended;
    for (const BoxChange& change : document.changes) {
        const std::string key = pdf_to_name(document.ctx, change.key);
        const int number = document.pageNumbers[static_cast<size_t>(change.index)];
        std::vector<std::string>& keys = intended.byObject[number];
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
        if (std::find(intended.onPages.begin(), intended.onPages.end(), key) == intended.onPages.end())
            intended.onPages.push_back(key);
    }
    for (const DocumentState::EntryPutRight& entry : document.entriesPutRight)
        intended.byObject[entry.object].push_back(entry.key);
    return intended;
}

[[noreturn]] void refuse(const DocumentState& document, int number, int generation, const std::string& what) {
    throw HostException(
        HostError::wouldChange,
        formatted(translated("{1}: refused: object {2} {3} cannot be written back as the file holds it: "
                             "{4}; nothing was written"),
                  {document.path, std::to_string(number), std::to_string(generation), what}));
}

} // namespace

void checkRewrittenObjects(const DocumentState& document, const std::vector<OriginalEntry>& originals,
                           pdf_document* saved, SaveMode mode) {
    fz_context* ctx = document.ctx;
    int length = 0;
    if (!muPdfTry(ctx, [&] { length = pdf_xref_len(ctx, saved); }))
        return;
    const int64_t inputSize = document.doc->file_size;
    const bool encrypted = document.doc->crypt != nullptr;
    const Intended intended = intendedChanges(document);
    static const std::vector<std::string> nothing;
    InputObjects input(document, originals);
    ReadObject before;
    ReadObject after;
    FileWindow written(ctx, saved->file);
    for (int number = 1; number < length; ++number) {
        char type = 0;
        int64_t offset = 0;
        int generation = 0;
        if (!muPdfTry(ctx, [&] {
                const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, saved, number);
                if (entry) {
                    type = entry->type;
                    offset = entry->ofs;
                    generation = entry->gen;
                }
            }))
            continue;
        // An incremental update leaves the input's bytes in place: only what it appended is written anew.
        if (type != 'n' || (mode == SaveMode::incremental && offset < inputSize))
            continue;
        if (!input.read(number, before))
            continue; // new in this save
        if (before.parse != RawParse::done) {
            // The object's own bytes: up to its "endobj", or its stream data, whose bytes are no names.
            const size_t end =
                std::min({before.bytes.find("endobj"), before.bytes.find("stream"), before.bytes.size()});
            if (holdsNameMuPdfMayChange(before.bytes.data(), end))
                refuse(document, number, generation,
                       translated("it holds a name MuPDF may not keep, and it cannot be compared"));
            continue;
        }
        readObjectAt(written, offset, number, after);
        if (after.parse != RawParse::done)
            refuse(document, number, generation, translated("it cannot be read back as written"));
        const auto changed = intended.byObject.find(number);
        std::vector<std::string> except = changed == intended.byObject.end() ? nothing : changed->second;
        if (after.stream)
            except.push_back("Length"); // a stream's length may be written as a number of its own
        if (std::string difference =
                rawDifference(before.value, after.value, except, intended.onPages, !encrypted);
            !difference.empty())
            refuse(document, number, generation, difference);
    }
}

} // namespace host::pdf
