/*
 * Turns a document's security state and the user's save flags into translated refusals and a save
 * plan. croppingRefusal checks the permissions first and then the certification, and returns an
 * empty string when the change may go ahead. decideSave chooses between an incremental update and
 * a full rewrite. It refuses a full rewrite of a signed file unless breakSignatures is set, and
 * otherwise gathers notices that tell how the save went. Both functions only read their arguments
 * and keep no state.
 */
#include "SavePolicy.h"

#include "host/core/Translation.h"

namespace cli {

using namespace host;

namespace {

// The count picks the singular or plural form and is also put in as text for {1}, so 1 gives "1
// signature" and 3 gives "3 signatures".
std::string signatureCount(int count) {
    return formatted(translatedPlural("{1} signature", "{1} signatures", count), {std::to_string(count)});
}

// Levels 1 and 2 have their own wording; every other level falls to the broadest text, which
// covers forms, signing and annotations.
std::string certificationLevel(int level) {
    switch (level) {
    case 1:
        return translated("no changes");
    case 2:
        return translated("only filling in forms and signing");
    default:
        return translated("only filling in forms, signing and annotations");
    }
}

} // namespace

std::string croppingRefusal(const DocumentSecurity& security, const SaveRequest& request, bool settingBoxes) {
    // Permissions are checked before certification, so a file that is both locked and certified is
    // refused for its permissions alone, and --break-signatures does not lift this refusal.
    if (!security.changesAllowed)
        return settingBoxes
                   ? translated("the file's permissions do not allow changes; give its owner password "
                                "with --password to change its boxes")
                   : translated("the file's permissions do not allow changes; give its owner password "
                                "with --password to crop it");
    // Any positive certification blocks the change unless breakSignatures is set; the level only
    // chooses the wording.
    if (security.certification > 0 && !request.breakSignatures)
        return formatted(
            settingBoxes
                ? translated(
                      "the file is certified and its certification permits {1}; changing its boxes "
                      "would invalidate the certification (add --break-signatures to change them anyway)")
                : translated("the file is certified and its certification permits {1}; cropping would "
                             "invalidate the certification (add --break-signatures to crop it anyway)"),
            {certificationLevel(security.certification)});
    // An empty string means the change is allowed.
    return std::string();
}

SaveDecision decideSave(const DocumentSecurity& security, const SaveRequest& request) {
    SaveDecision decision;
    const bool signedFile = security.signatures > 0;
    // Why an incremental update is impossible, if it is.
    const char* noUpdate = security.repaired ? translated("the file was damaged and had to be repaired")
                           : !security.appendable
                               ? translated("MuPDF cannot append an update to this file (its cross-reference "
                                            "mixes tables and streams)")
                               : nullptr;
    // The save is full when the user asked for it or when noUpdate rules out an update; a repaired
    // file gives the repair as its reason even if it is also not appendable.
    const bool full = request.full || noUpdate != nullptr;
    // Example: 2 signatures, appendable false, neither --full nor --break-signatures: full is true
    // through noUpdate, so the refusal joins the append reason with "2 signatures".
    if (full && signedFile && !request.breakSignatures) {
        decision.refused = true;
        decision.reason =
            request.full
                ? formatted(
                      translated("a full rewrite would break its {1}; add --break-signatures to save it "
                                 "anyway, or leave out --full"),
                      {signatureCount(security.signatures)})
                : formatted(
                      translated("{1}, so it can only be saved as a full rewrite, which would break its {2}; "
                                 "add --break-signatures to save it anyway"),
                      {noUpdate, signatureCount(security.signatures)});
        return decision;
    }
    // A refused decision returns before this line and keeps the default incremental mode, so
    // callers must test refused before using mode.
    decision.mode = full ? SaveMode::full : SaveMode::incremental;
    // The notice appears only when the rewrite was forced; a full rewrite the user asked for needs
    // no explanation.
    if (noUpdate && !request.full)
        decision.notices.push_back(
            security.repaired
                ? std::string(
                      translated("the file was damaged and had to be repaired when opened; it was saved as a "
                                 "full rewrite"))
                : formatted(translated("{1}, so it was saved as a full rewrite"), {noUpdate}));
    // A signed file rewritten in full gets the broken-signatures notice; only a certified signed
    // file saved incrementally gets the certification notice; an unsigned file gets neither.
    if (full && signedFile)
        decision.notices.push_back(
            formatted(translated("the full rewrite broke its {1}"), {signatureCount(security.signatures)}));
    else if (signedFile && security.certification > 0)
        decision.notices.push_back(translated("its certification no longer holds after the change"));
    return decision;
}

} // namespace cli
