// The state of one open PDF file: its life, its pages and its names.
#include "host/pdf/PdfDocumentState.h"
#include "host/pdf/PdfShared.h"

#include "host/pdf/MuPdfTry.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <utility>

namespace host::pdf {

DocumentState::DocumentState(std::string path_, fz_context* ctx_, pdf_document* doc_)
    : path(std::move(path_)), ctx(ctx_), doc(doc_) {}

DocumentState::~DocumentState() {
    // Every drop is a plain release; the fz_try only makes sure that nothing can escape a destructor.
    for (pdf_obj* page : pages)
        muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, page); });
    for (pdf_obj* obj : kept)
        muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, obj); });
    for (auto& entry : names) {
        pdf_obj* key = entry.second;
        muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, key); });
    }
    if (endsWithProcess) {
        // Held in a list that lives as long as the process, so that what is left stays reachable (no
        // leak for LeakSanitizer) and the operating system frees it at once when the process ends.
        static auto* left = new std::vector<std::pair<fz_context*, pdf_document*>>;
        left->emplace_back(ctx, doc);
        return;
    }
    muPdfRelease(ctx, [&] {
        if (pageTreeLoaded)
            pdf_drop_page_tree(ctx, doc);
        pdf_drop_document(ctx, doc);
    });
    giveBackContext(ctx);
}

void DocumentState::failMuPdf(const MuPdfOutcome& failure, HostError code, const std::string& what) const {
    raiseMuPdfFailure(ctx, failure, code, what);
}

pdf_obj* DocumentState::pageDictionary(int index) const {
    const int count = pageCount();
    if (index < 0 || index >= count)
        throw HostException(HostError::pageOutOfRange, path + ": no page index " + std::to_string(index) +
                                                           " in a document of " + std::to_string(count) +
                                                           " pages");
    if (std::string damage = pageDamage(index); !damage.empty())
        throw HostException(HostError::damagedPage, std::move(damage));
    return pages[static_cast<size_t>(index)];
}

std::string DocumentState::pageDamage(int index) const {
    const auto damage = damagedPages.find(index);
    return damage == damagedPages.end() ? std::string()
                                        : path + ": " + pageName(index) + ": " + damage->second;
}

pdf_obj* DocumentState::name(const char* key) {
    if (!key || !*key)
        throw HostException(HostError::badParameter, path + ": an empty key");
    const auto found = names.find(key);
    if (found != names.end())
        return found->second;
    pdf_obj* made = nullptr;
    if (const MuPdfOutcome tried = muPdfTry(ctx, [&] { made = pdf_new_name(ctx, key); }); !tried)
        failMuPdf(tried, HostError::general, path + ": cannot make the name /" + key);
    names.emplace(key, made);
    return made;
}

} // namespace host::pdf
