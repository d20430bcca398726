// Security and signatures of the PDF document: passwords and permissions, certification and signed
// fields.
#include "host/pdf/PdfSecurity.h"
#include "host/pdf/PdfDocument.h"
#include "host/pdf/PdfDocumentState.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/ObjectsReached.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <vector>

namespace host {

namespace pdf {

// Records in document.security whether the file is encrypted, whether the owner password was
// given, and whether changes are allowed. An unencrypted file returns once `encrypted` is set, and
// its other security fields are left as they were. A password is tried only on an encrypted file
// and only when it is not empty, so `granted` stays 0 otherwise.
void authenticate(DocumentState& document, const std::string& password) {
    fz_context* ctx = document.ctx;
    pdf_document* doc = document.doc;
    bool needsPassword = false;
    int granted = 0;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        needsPassword = pdf_needs_password(ctx, doc);
        if (doc->crypt && !password.empty())
            granted = pdf_authenticate_password(ctx, doc, password.c_str());
    });
    if (!read)
        document.failMuPdf(read, HostError::badDocument,
                           document.path + ": " + translated("cannot read its encryption"));
    document.security.encrypted = doc->crypt != nullptr;
    if (!document.security.encrypted)
        return;
    // An encrypted file that needs no password, because its user password is empty, passes here
    // with `granted` 0. It is then not owner-authenticated, and whether it may be changed rests on
    // its edit permission alone.
    if (needsPassword && password.empty())
        throw HostException(HostError::needsPassword,
                            document.path + ": " +
                                translated("the file is encrypted and needs a password to open"));
    if (!password.empty() && granted == 0)
        throw HostException(
            HostError::needsPassword,
            document.path + ": " +
                translated("the password given is neither the file's user nor its owner password"));
    // Bit 2: the owner password, which lifts every restriction.
    document.security.ownerAuthenticated = (granted & 4) != 0;
    bool mayEdit = false;
    if (const MuPdfOutcome permissions =
            muPdfTry(ctx, [&] { mayEdit = pdf_has_permission(ctx, doc, FZ_PERMISSION_EDIT); });
        !permissions)
        document.failMuPdf(permissions, HostError::badDocument,
                           document.path + ": " + translated("cannot read its permissions"));
    // For example, a file opened with its user password whose permissions deny editing ends with
    // changesAllowed false. The same file opened with its owner password, so that bit 4 is set in
    // `granted`, ends with true whatever its permissions say.
    document.security.changesAllowed = document.security.ownerAuthenticated || mayEdit;
}

// Sets security.repaired and security.certification, and adds each signed field to
// security.signatures. It increments that count and never resets it, so the count starts from
// whatever value the field already holds.
void readSignatures(DocumentState& document) {
    fz_context* ctx = document.ctx;
    pdf_document* doc = document.doc;
    DocumentSecurity& security = document.security;
    // Taken as repaired when MuPDF cannot say: a full rewrite is then the save, which is always sound.
    if (!muPdfTry(ctx, [&] { security.repaired = pdf_was_repaired(ctx, doc); }))
        security.repaired = true;
    // A certification: /Perms /DocMDP in the catalog, a signature whose /Reference names the DocMDP
    // transform with its change level /P (2 when absent).
    int certification = 0;
    // Any MuPDF error while the certification is read leaves it 0, as if the document were
    // uncertified, even when a level had already been found.
    if (!muPdfTry(ctx, [&] {
            pdf_obj* signature = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Perms/DocMDP");
            pdf_obj* references = pdf_dict_get(ctx, signature, PDF_NAME(Reference));
            const int count = pdf_array_len(ctx, references);
            // The loop stops at the first reference whose /TransformMethod is /DocMDP. For
            // example, /TransformParams << /P 1 >> gives 1, and no /P gives 2. A /DocMDP
            // dictionary with no such reference still gives 2 through the check below.
            for (int i = 0; i < count && certification == 0; ++i) {
                pdf_obj* reference = pdf_array_get(ctx, references, i);
                if (!pdf_name_eq(ctx, pdf_dict_get(ctx, reference, PDF_NAME(TransformMethod)),
                                 PDF_NAME(DocMDP)))
                    continue;
                pdf_obj* level = pdf_dict_getp(ctx, reference, "TransformParams/P");
                certification = pdf_is_int(ctx, level) ? pdf_to_int(ctx, level) : 2;
            }
            if (certification == 0 && pdf_is_dict(ctx, signature))
                certification = 2;
        }))
        certification = 0;
    security.certification = certification;

    // Signed signature fields: the field tree under /AcroForm /Fields, /FT inherited from the parent.
    struct Field {
        pdf_obj* dict;
        // This is the field's own /FT test, or its parent's when the field has none, because /FT
        // is inherited down the tree.
        bool signatureType;
    };
    std::vector<Field> fields;
    // Each indirect object is queued at most once, so a field tree whose /Kids lead back to an
    // earlier field still ends.
    ObjectsReached reached;
    // Queues every dictionary in `array` with the type its parent passes down. When the array's
    // length cannot be read, the count is 0 and nothing is queued.
    auto addKids = [&](pdf_obj* array, bool signatureType) {
        int count = 0;
        if (!muPdfTry(ctx, [&] { count = pdf_array_len(ctx, array); }))
            count = 0;
        for (int i = 0; i < count; ++i) {
            pdf_obj* kid = nullptr;
            int number = 0;
            if (!muPdfTry(ctx,
                          [&] {
                              pdf_obj* ref = pdf_array_get(ctx, array, i);
                              number = pdf_is_indirect(ctx, ref) ? pdf_to_num(ctx, ref) : 0;
                              kid = pdf_resolve_indirect_chain(ctx, ref);
                              if (!pdf_is_dict(ctx, kid))
                                  kid = nullptr;
                          }) ||
                !kid || !reached.firstTime(number))
                continue;
            fields.push_back(Field{kid, signatureType});
        }
    };
    pdf_obj* top = nullptr;
    if (!muPdfTry(ctx, [&] { top = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields"); }))
        top = nullptr; // no field can be read: none is counted as signed
    addKids(top, false);
    // The tree is walked depth-first with an explicit stack rather than by recursion, so a deep
    // field tree does not deepen the call stack.
    while (!fields.empty()) {
        const Field field = fields.back();
        fields.pop_back();
        bool signatureType = field.signatureType;
        bool signed_ = false;
        pdf_obj* kids = nullptr;
        if (!muPdfTry(ctx, [&] {
                pdf_obj* type = pdf_dict_get(ctx, field.dict, PDF_NAME(FT));
                if (type)
                    signatureType = pdf_name_eq(ctx, type, PDF_NAME(Sig));
                // A signature field counts as signed only when its /V is a dictionary. A /V given
                // in any other form leaves it unsigned.
                signed_ = signatureType && pdf_is_dict(ctx, pdf_dict_get(ctx, field.dict, PDF_NAME(V)));
                kids = pdf_dict_get(ctx, field.dict, PDF_NAME(Kids));
            }))
            continue; // a field that cannot be read is neither counted nor followed
        if (signed_)
            ++security.signatures;
        addKids(kids, signatureType);
    }
}

} // namespace pdf

// Re-reads `repaired` and `appendable` from MuPDF at each call. When that read fails, the values
// stored earlier are kept. The whole security record is returned by value.
DocumentSecurity PdfDocument::security() {
    fz_context* ctx = mState->ctx;
    pdf_document* doc = mState->doc;
    int repaired = 0;
    int appendable = 0;
    if (muPdfTry(ctx, [&] {
            repaired = pdf_was_repaired(ctx, doc);
            appendable = pdf_can_be_saved_incrementally(ctx, doc);
        })) {
        mState->security.repaired = repaired != 0;
        mState->security.appendable = appendable != 0;
    }
    return mState->security;
}

} // namespace host
