// Repair of a damaged PDF file: the cross-reference rebuilt as MuPDF rebuilds it on opening, and the
// notice a repaired file carries.
#include "host/pdf/PdfRepair.h"
#include "host/pdf/PdfDocumentState.h"

#include "host/core/Translation.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstring>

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
