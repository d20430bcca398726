#include "SavePolicy.h"

namespace host {

namespace {

std::string signatureCount(int count) {
    return std::to_string(count) + (count == 1 ? " signature" : " signatures");
}

std::string certificationLevel(int level) {
    switch (level) {
    case 1:
        return "no changes";
    case 2:
        return "only filling in forms and signing";
    default:
        return "only filling in forms, signing and annotations";
    }
}

} // namespace

std::string croppingRefusal(const DocumentSecurity& security, const SaveRequest& request) {
    if (!security.changesAllowed)
        return "the file's permissions do not allow changes; give its owner password with --password to "
               "crop it";
    if (security.certification > 0 && !request.breakSignatures)
        return "the file is certified and its certification permits " +
               certificationLevel(security.certification) +
               "; cropping would invalidate the certification (add --break-signatures to crop it anyway)";
    return std::string();
}

SaveDecision decideSave(const DocumentSecurity& security, const SaveRequest& request) {
    SaveDecision decision;
    const bool signedFile = security.signatures > 0;
    // Why an incremental update is impossible, if it is.
    const char* noUpdate = security.repaired ? "the file was damaged and had to be repaired"
                           : !security.appendable
                               ? "MuPDF cannot append an update to this file (its cross-reference mixes "
                                 "tables and streams)"
                               : nullptr;
    const bool full = request.full || noUpdate != nullptr;
    if (full && signedFile && !request.breakSignatures) {
        decision.refused = true;
        decision.reason = request.full
                              ? "a full rewrite would break its " + signatureCount(security.signatures) +
                                    "; add --break-signatures to save it anyway, or leave out --full"
                              : std::string(noUpdate) +
                                    ", so it can only be saved as a full rewrite, which would break its " +
                                    signatureCount(security.signatures) +
                                    "; add --break-signatures to save it anyway";
        return decision;
    }
    decision.mode = full ? SaveMode::full : SaveMode::incremental;
    if (noUpdate && !request.full)
        decision.notices.push_back(
            security.repaired ? "the file was damaged and had to be repaired when opened; it was saved "
                                "as a full rewrite"
                              : std::string(noUpdate) + ", so it was saved as a full rewrite");
    if (full && signedFile)
        decision.notices.push_back("the full rewrite broke its " + signatureCount(security.signatures));
    else if (signedFile && security.certification > 0)
        decision.notices.push_back("its certification no longer holds after the change");
    return decision;
}

} // namespace host
