// Names longer than MuPDF's lexer keeps, given back their whole length in MuPDF's copies of the objects
// a save writes, from the input's own bytes.
#include "host/pdf/PdfLongNames.h"
#include "host/pdf/PdfDocumentState.h"

#include "host/pdf/MuPdfTry.h"
#include "host/pdf/PdfInputObjects.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>

namespace host::pdf {

namespace {

// Whether `value` holds a name longer than MuPDF keeps, which it can be given back whole: one without
// a NUL byte (MuPDF's names end at one) and without a stray #.
bool holdsLongName(const RawValue& value) {
    const auto restorable = [](const RawValue& name) {
        return name.text.size() > kLongestMuPdfName && !name.strayHash &&
               name.text.find('\0') == std::string::npos;
    };
    if (value.kind == RawValue::Kind::name)
        return restorable(value);
    for (const RawValue& item : value.items)
        if (holdsLongName(item))
            return true;
    for (const auto& [key, item] : value.entries)
        if (restorable(key) || holdsLongName(item))
            return true;
    return false;
}

// The name as MuPDF read it: the first bytes it keeps.
std::string asMuPdfRead(const std::string& name) {
    return name.substr(0, std::min(name.size(), kLongestMuPdfName));
}

// A long name, whole, in place of the one MuPDF cut short, below `object` (MuPDF's copy of `value`,
// direct objects only: an indirect one is an object of its own). Nothing else is changed; whatever
// does not match is left for the check after writing to find.
void restoreNamesBelow(fz_context* ctx, const RawValue& value, pdf_obj* object);

// `value`, an entry or item whose MuPDF copy is `held`, put back whole by `put` where it is a long
// name, or looked into.
template <typename Put> void restoreValue(fz_context* ctx, const RawValue& value, pdf_obj* held, Put&& put) {
    if (value.kind == RawValue::Kind::name) {
        if (!holdsLongName(value))
            return;
        bool cut = false;
        muPdfTry(ctx,
                 [&] { cut = pdf_is_name(ctx, held) && asMuPdfRead(value.text) == pdf_to_name(ctx, held); });
        if (cut)
            put(value.text);
        return;
    }
    restoreNamesBelow(ctx, value, held);
}

void restoreNamesBelow(fz_context* ctx, const RawValue& value, pdf_obj* object) {
    bool direct = false;
    muPdfTry(ctx, [&] { direct = object && !pdf_is_indirect(ctx, object); });
    if (!direct || !holdsLongName(value))
        return;
    if (value.kind == RawValue::Kind::array) {
        int length = -1;
        muPdfTry(ctx, [&] { length = pdf_is_array(ctx, object) ? pdf_array_len(ctx, object) : -1; });
        if (length != static_cast<int>(value.items.size()))
            return;
        for (int k = 0; k < length; ++k) {
            pdf_obj* item = nullptr;
            muPdfTry(ctx, [&] { item = pdf_array_get(ctx, object, k); });
            restoreValue(ctx, value.items[static_cast<size_t>(k)], item, [&](const std::string& whole) {
                muPdfTry(ctx, [&] { pdf_array_put_drop(ctx, object, k, pdf_new_name(ctx, whole.c_str())); });
            });
        }
        return;
    }
    if (value.kind != RawValue::Kind::dictionary)
        return;
    bool dictionary = false;
    muPdfTry(ctx, [&] { dictionary = pdf_is_dict(ctx, object); });
    if (!dictionary)
        return;
    for (const auto& entry : value.entries) {
        // Named, not bound: a lambda below uses them, which C++17 allows only for variables.
        const RawValue& key = entry.first;
        const RawValue& item = entry.second;
        if (key.strayHash || key.text.find('\0') != std::string::npos)
            continue;
        const std::string read = asMuPdfRead(key.text);
        pdf_obj* held = nullptr;
        muPdfTry(ctx, [&] { held = pdf_dict_gets(ctx, object, read.c_str()); });
        if (!held)
            continue;
        if (read != key.text) {
            // The entry goes back under its whole key.
            muPdfTry(ctx, [&] {
                pdf_keep_obj(ctx, held);
                pdf_dict_dels(ctx, object, read.c_str());
                pdf_dict_puts_drop(ctx, object, key.text.c_str(), held);
            });
        }
        const std::string& whole = key.text;
        restoreValue(ctx, item, held, [&](const std::string& name) {
            muPdfTry(ctx, [&] {
                pdf_dict_puts_drop(ctx, object, whole.c_str(), pdf_new_name(ctx, name.c_str()));
            });
        });
    }
}

} // namespace

void restoreLongNames(DocumentState& document, const std::vector<OriginalEntry>& originals, SaveMode mode) {
    fz_context* ctx = document.ctx;
    InputObjects input(document, originals);
    ReadObject before;
    std::string start;
    const auto restore = [&](int number) {
        if (!input.mayHoldLongName(number, start) || !input.read(number, before) ||
            before.parse != RawParse::done || !holdsLongRun(before.bytes.data(), before.bytes.size()) ||
            !holdsLongName(before.value))
            return;
        pdf_obj* object = nullptr;
        if (!muPdfTry(ctx, [&] { object = pdf_load_object(ctx, document.doc, number); }))
            return;
        restoreNamesBelow(ctx, before.value, object);
        muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, object); });
    };
    if (mode == SaveMode::full) {
        for (size_t number = 1; number < originals.size(); ++number)
            restore(static_cast<int>(number));
        return;
    }
    // An incremental update writes the objects the document changed.
    std::vector<int> changed;
    for (const int page : document.changedPages)
        changed.push_back(document.pageNumbers[static_cast<size_t>(page)]);
    for (const DocumentState::EntryPutRight& entry : document.entriesPutRight)
        changed.push_back(entry.object);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (const int number : changed)
        restore(number);
}

} // namespace host::pdf
