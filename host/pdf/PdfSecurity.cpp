// Security and signatures of the PDF store: passwords and permissions, certification and signed
// fields, and what a full rewrite of an encrypted or repaired file must put back.
#include "host/pdf/PdfDocument.h"
#include "host/pdf/PdfShared.h"

#include "host/core/HostException.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/ObjectsReached.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace host {

using namespace pdf;

void PdfDocument::authenticate(const std::string& password) {
    bool needsPassword = false;
    int granted = 0;
    if (!muPdfTry(mCtx, [&] {
            needsPassword = pdf_needs_password(mCtx, mDoc);
            if (mDoc->crypt && !password.empty())
                granted = pdf_authenticate_password(mCtx, mDoc, password.c_str());
        }))
        failMuPdf(HostError::badDocument, mPath + ": cannot read its encryption");
    mSecurity.encrypted = mDoc->crypt != nullptr;
    if (!mSecurity.encrypted)
        return;
    if (needsPassword && password.empty())
        throw HostException(HostError::needsPassword,
                            mPath + ": the file is encrypted and needs a password to open");
    if (!password.empty() && granted == 0)
        throw HostException(HostError::needsPassword,
                            mPath + ": the password given is neither the file's user nor its owner password");
    // Bit 2: the owner password, which lifts every restriction.
    mSecurity.ownerAuthenticated = (granted & 4) != 0;
    bool mayEdit = false;
    if (!muPdfTry(mCtx, [&] { mayEdit = pdf_has_permission(mCtx, mDoc, FZ_PERMISSION_EDIT); }))
        failMuPdf(HostError::badDocument, mPath + ": cannot read its permissions");
    mSecurity.changesAllowed = mSecurity.ownerAuthenticated || mayEdit;
}

void PdfDocument::readSignatures() {
    // Taken as repaired when MuPDF cannot say: a full rewrite is then the save, which is always sound.
    if (!muPdfTry(mCtx, [&] { mSecurity.repaired = pdf_was_repaired(mCtx, mDoc); }))
        mSecurity.repaired = true;
    // A certification: /Perms /DocMDP in the catalog, a signature whose /Reference names the DocMDP
    // transform with its change level /P (2 when absent).
    int certification = 0;
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* signature = pdf_dict_getp(mCtx, pdf_trailer(mCtx, mDoc), "Root/Perms/DocMDP");
            pdf_obj* references = pdf_dict_get(mCtx, signature, PDF_NAME(Reference));
            const int count = pdf_array_len(mCtx, references);
            for (int i = 0; i < count && certification == 0; ++i) {
                pdf_obj* reference = pdf_array_get(mCtx, references, i);
                if (!pdf_name_eq(mCtx, pdf_dict_get(mCtx, reference, PDF_NAME(TransformMethod)),
                                 PDF_NAME(DocMDP)))
                    continue;
                pdf_obj* level = pdf_dict_getp(mCtx, reference, "TransformParams/P");
                certification = pdf_is_int(mCtx, level) ? pdf_to_int(mCtx, level) : 2;
            }
            if (certification == 0 && pdf_is_dict(mCtx, signature))
                certification = 2;
        }))
        certification = 0;
    mSecurity.certification = certification;

    // Signed signature fields: the field tree under /AcroForm /Fields, /FT inherited from the parent.
    struct Field {
        pdf_obj* dict;
        bool signatureType;
    };
    std::vector<Field> fields;
    ObjectsReached reached;
    auto addKids = [&](pdf_obj* array, bool signatureType) {
        int count = 0;
        if (!muPdfTry(mCtx, [&] { count = pdf_array_len(mCtx, array); }))
            count = 0;
        for (int i = 0; i < count; ++i) {
            pdf_obj* kid = nullptr;
            int number = 0;
            if (!muPdfTry(mCtx,
                          [&] {
                              pdf_obj* ref = pdf_array_get(mCtx, array, i);
                              number = pdf_is_indirect(mCtx, ref) ? pdf_to_num(mCtx, ref) : 0;
                              kid = pdf_resolve_indirect_chain(mCtx, ref);
                              if (!pdf_is_dict(mCtx, kid))
                                  kid = nullptr;
                          }) ||
                !kid || !reached.firstTime(number))
                continue;
            fields.push_back(Field{kid, signatureType});
        }
    };
    pdf_obj* top = nullptr;
    if (!muPdfTry(mCtx, [&] { top = pdf_dict_getp(mCtx, pdf_trailer(mCtx, mDoc), "Root/AcroForm/Fields"); }))
        top = nullptr; // no field can be read: none is counted as signed
    addKids(top, false);
    while (!fields.empty()) {
        const Field field = fields.back();
        fields.pop_back();
        bool signatureType = field.signatureType;
        bool signed_ = false;
        pdf_obj* kids = nullptr;
        if (!muPdfTry(mCtx, [&] {
                pdf_obj* type = pdf_dict_get(mCtx, field.dict, PDF_NAME(FT));
                if (type)
                    signatureType = pdf_name_eq(mCtx, type, PDF_NAME(Sig));
                signed_ = signatureType && pdf_is_dict(mCtx, pdf_dict_get(mCtx, field.dict, PDF_NAME(V)));
                kids = pdf_dict_get(mCtx, field.dict, PDF_NAME(Kids));
            }))
            continue; // a field that cannot be read is neither counted nor followed
        if (signed_)
            ++mSecurity.signatures;
        addKids(kids, signatureType);
    }
}

DocumentSecurity PdfDocument::security() {
    int repaired = 0;
    int appendable = 0;
    if (muPdfTry(mCtx, [&] {
            repaired = pdf_was_repaired(mCtx, mDoc);
            appendable = pdf_can_be_saved_incrementally(mCtx, mDoc);
        })) {
        mSecurity.repaired = repaired != 0;
        mSecurity.appendable = appendable != 0;
    }
    return mSecurity;
}

void PdfDocument::restoreEncryptionDictionary(const std::string& target) {
    // MuPDF decrypts the strings of every object it loads from an encrypted file, except the
    // encryption dictionary, which it reads before it knows the key. A repair throws every loaded
    // object away, and the dictionary is then loaded again like any other: its /O, /U, /OE and /UE
    // come back "decrypted", that is garbled, and a full rewrite that keeps the encryption would write
    // them so, and the file would open with no password at all. The dictionary is read again from
    // the file's bytes without decryption and put in place before the whole file is written.
    pdf_obj* raw = nullptr;
    fz_var(raw);
    bool failed = false;
    fz_try(mCtx) {
        pdf_obj* entry = pdf_dict_get(mCtx, pdf_trailer(mCtx, mDoc), PDF_NAME(Encrypt));
        if (mDoc->crypt && pdf_is_indirect(mCtx, entry)) {
            const int number = pdf_to_num(mCtx, entry);
            raw = pdf_load_unencrypted_object(mCtx, mDoc, number);
            if (pdf_is_dict(mCtx, raw))
                pdf_update_object(mCtx, mDoc, number, raw);
        }
    }
    fz_always(mCtx) {
        pdf_drop_obj(mCtx, raw);
    }
    fz_catch(mCtx) {
        failed = true;
    }
    if (failed)
        failMuPdf(HostError::fileWrite, target + ": cannot read the file's encryption dictionary again");
}

void PdfDocument::dropMalformedIdentifier() {
    // A repaired file may carry a trailer /ID that is not two strings (a damaged one read as it
    // stands). MuPDF writes it on as it is, and other readers then stumble over the whole file. The
    // /ID only names the file; an unencrypted file does without one. An encrypted file's key may
    // depend on it, so there it stays as it is.
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* trailer = pdf_trailer(mCtx, mDoc);
            pdf_obj* id = pdf_dict_get(mCtx, trailer, PDF_NAME(ID));
            if (!id || mDoc->crypt)
                return;
            const bool twoStrings = pdf_is_array(mCtx, id) && pdf_array_len(mCtx, id) == 2 &&
                                    pdf_is_string(mCtx, pdf_array_get(mCtx, id, 0)) &&
                                    pdf_is_string(mCtx, pdf_array_get(mCtx, id, 1));
            if (!twoStrings)
                pdf_dict_del(mCtx, trailer, PDF_NAME(ID));
        }))
        failMuPdf(HostError::fileWrite, mPath + ": cannot check the file identifier");
}

} // namespace host
