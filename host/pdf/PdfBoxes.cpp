// The page boxes of the PDF document: read as the file holds them (own or inherited up /Parent), set
// as the page's own entry, and /Rotate read the same way.
#include "host/pdf/PdfDocument.h"
#include "host/pdf/PdfDocumentState.h"
#include "host/pdf/PdfShared.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/PdfPageTree.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>

namespace host {

using namespace pdf;

namespace {

// The real to write for the fixed value `v`: the shortest decimal, to at most five places (which
// always tell 16.16 values apart), that reads back through MuPDF as `v` again. MuPDF holds reals in
// single precision and prints them as short as they stay the same float, so a TrimBox of 42.52 read
// in, handed to the plug-in as fixed 2786591 and set as the MediaBox is written as 42.52, not
// 42.520006, the float nearest to v / 65536. A value the decimals cannot give back (a large one whose
// float is coarser than 1/65536) is written as the float nearest to it.
float realFor(ASFixed v) {
    const double exact = v / 65536.0;
    double scale = 1;
    for (int places = 1; places <= 5; ++places) {
        scale *= 10;
        const float decimal = static_cast<float>(std::round(exact * scale) / scale);
        if (std::llround(static_cast<double>(decimal) * 65536.0) == static_cast<long long>(v))
            return decimal;
    }
    return static_cast<float>(exact);
}

// What is wrong with a malformed box entry.
enum class Problem { none, notAnArray, wrongLength, notANumber };

// The words for `problem`; `length` for wrongLength, `element` (from 1) for notANumber.
std::string problemText(Problem problem, int length, int element) {
    switch (problem) {
    case Problem::none:
        break;
    case Problem::notAnArray:
        return translated("not an array");
    case Problem::wrongLength:
        return formatted(translated("{1} elements, not 4"), {std::to_string(length)});
    case Problem::notANumber:
        return formatted(translated("element {1} is not a number"), {std::to_string(element)});
    }
    return std::string();
}

// Raises for memory running out while reading the entry `key` of page `index`, which MuPDF may have
// taken for a missing one.
[[noreturn]] void failOutOfMemory(const DocumentState& document, int index, const char* key) {
    throw HostException(HostError::general,
                        document.path + ": " + pageName(index) + ": " +
                            formatted(translated("cannot read /{1}: out of memory"), {key}));
}

// Whether the page's own entry `key` holds the four values already, as the host reads them.
bool holdsAlready(DocumentState& document, int index, pdf_obj* page, pdf_obj* key, const char* boxName,
                  const ASFixed (&values)[4]) {
    fz_context* ctx = document.ctx;
    bool same = false;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        pdf_obj* current = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, page, key));
        if (!pdf_is_array(ctx, current) || pdf_array_len(ctx, current) != 4)
            return;
        for (int k = 0; k < 4; ++k) {
            pdf_obj* number = pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, current, k));
            if (!pdf_is_number(ctx, number) ||
                std::llround(static_cast<double>(pdf_to_real(ctx, number)) * 65536.0) != values[k])
                return;
        }
        same = true;
    });
    if (!read)
        document.failMuPdf(read, HostError::general,
                           document.path + ": " + pageName(index) + ": " +
                               formatted(translated("cannot read /{1}"), {boxName}));
    return same;
}

// Raises permissionDenied, saying that the page's box cannot be written or removed (`removing`), when
// the document's permissions forbid changes and the owner password was not given.
void requireChangesAllowed(const DocumentState& document, int index, bool removing, const char* boxName) {
    if (!document.security.changesAllowed)
        throw HostException(
            HostError::permissionDenied,
            document.path + ": " + pageName(index) + ": " +
                formatted(removing ? translated("cannot remove /{1}: the document's permissions do not "
                                                "allow changes without the owner password")
                                   : translated("cannot write /{1}: the document's permissions do not "
                                                "allow changes without the owner password"),
                          {boxName}));
}

} // namespace

BoxEntry PdfDocument::findBox(int index, const char* boxName) {
    fz_context* ctx = mState->ctx;
    pdf_obj* page = mState->pageDictionary(index);
    pdf_obj* key = mState->name(boxName);

    BoxEntry box;
    double numbers[4] = {0, 0, 0, 0};
    Problem problem = Problem::none;
    int length = 0;
    int element = 0;
    const MuPdfMemoryWatch memory;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        bool own = false;
        pdf_obj* entry = nearestEntry(ctx, page, key, own);
        if (!entry)
            return;
        box.source = own ? BoxEntry::Source::own : BoxEntry::Source::inherited;
        if (!pdf_is_array(ctx, entry)) {
            problem = Problem::notAnArray;
            return;
        }
        length = pdf_array_len(ctx, entry);
        if (length != 4) {
            problem = Problem::wrongLength;
            return;
        }
        for (int i = 0; i < 4; ++i) {
            pdf_obj* value = pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, entry, i));
            if (!pdf_is_number(ctx, value)) {
                problem = Problem::notANumber;
                element = i + 1;
                return;
            }
            numbers[i] = pdf_to_real(ctx, value);
        }
    });
    if (!read)
        mState->failMuPdf(memory.judged(read), HostError::damagedPage,
                          mState->path + ": " + pageName(index) + ": " +
                              formatted(translated("cannot read /{1}"), {boxName}));
    // Anything but the page's own four numbers may be an object MuPDF could not load for memory.
    if (memory.ranOut() && (box.source != BoxEntry::Source::own || problem != Problem::none))
        failOutOfMemory(*mState, index, boxName);
    box.malformed = problem != Problem::none;
    box.problem = problemText(problem, length, element);
    if (box.source != BoxEntry::Source::missing && !box.malformed) {
        box.x0 = numbers[0];
        box.y0 = numbers[1];
        box.x1 = numbers[2];
        box.y1 = numbers[3];
    }
    return box;
}

void PdfDocument::setBox(int index, const char* boxName, const ASFixedRect& rect) {
    fz_context* ctx = mState->ctx;
    pdf_obj* page = mState->pageDictionary(index);
    pdf_obj* key = mState->name(boxName);

    // [left bottom right top]; a whole number of points is written as an integer, anything else as
    // the shortest decimal that reads back as the same fixed value (see realFor).
    const ASFixed values[4] = {rect.left, rect.bottom, rect.right, rect.top};

    // A page whose own entry holds these four values already (as the host reads them) is left as it
    // is: setting a box to what it is changes nothing, so a second crop appends no revision.
    if (holdsAlready(*mState, index, page, key, boxName, values))
        return;
    // Checked only for a change that would really happen.
    requireChangesAllowed(*mState, index, false, boxName);
    pdf_document* doc = mState->doc;
    pdf_obj* array = nullptr;
    int error = FZ_ERROR_NONE;
    fz_var(array);
    fz_var(error);
    fz_try(ctx) {
        array = pdf_new_array(ctx, doc, 4);
        for (ASFixed v : values) {
            if (v % fixedOne == 0)
                pdf_array_push_int(ctx, array, v / fixedOne);
            else
                pdf_array_push_real(ctx, array, realFor(v));
        }
        pdf_dict_put(ctx, page, key, array);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, array);
    }
    fz_catch(ctx) {
        error = caughtError(ctx);
    }
    if (error != FZ_ERROR_NONE)
        mState->failMuPdf(MuPdfOutcome(error), HostError::general,
                          mState->path + ": " + pageName(index) + ": " +
                              formatted(translated("cannot write /{1}"), {boxName}));
    mState->changes.push_back(BoxChange{index, key, rect});
    mState->changedPages.insert(index);
}

void PdfDocument::removeBox(int index, const char* boxName) {
    fz_context* ctx = mState->ctx;
    pdf_obj* page = mState->pageDictionary(index);
    pdf_obj* key = mState->name(boxName);
    bool present = false;
    if (const MuPdfOutcome read = muPdfTry(ctx, [&] { present = pdf_dict_get(ctx, page, key) != nullptr; });
        !read)
        mState->failMuPdf(read, HostError::general,
                          mState->path + ": " + pageName(index) + ": " +
                              formatted(translated("cannot read /{1}"), {boxName}));
    if (!present)
        return;
    requireChangesAllowed(*mState, index, true, boxName);
    if (const MuPdfOutcome removed = muPdfTry(ctx, [&] { pdf_dict_del(ctx, page, key); }); !removed)
        mState->failMuPdf(removed, HostError::general,
                          mState->path + ": " + pageName(index) + ": " +
                              formatted(translated("cannot remove /{1}"), {boxName}));
    mState->changes.push_back(BoxChange{index, key, ASFixedRect{}, true});
    mState->changedPages.insert(index);
}

bool PdfDocument::boxesChanged(int index) {
    return mState->changedPages.count(index) != 0;
}

int PdfDocument::pageRotation(int index) {
    fz_context* ctx = mState->ctx;
    pdf_obj* page = mState->pageDictionary(index);
    int rotate = 0;
    bool ownNumber = false;
    // Up /Parent as findBox goes, with the same bound, instead of MuPDF's inheritable look-up, which
    // gives up with an error on a deep tree.
    const MuPdfMemoryWatch memory;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        bool own = false;
        pdf_obj* value = nearestEntry(ctx, page, PDF_NAME(Rotate), own);
        rotate = pdf_is_number(ctx, value) ? pdf_to_int(ctx, value) : 0;
        ownNumber = own && pdf_is_number(ctx, value);
    });
    if (!read)
        mState->failMuPdf(memory.judged(read), HostError::damagedPage,
                          mState->path + ": " + pageName(index) + ": " +
                              formatted(translated("cannot read /{1}"), {"Rotate"}));
    if (memory.ranOut() && !ownNumber)
        failOutOfMemory(*mState, index, "Rotate");
    return rotate;
}

} // namespace host
