// What kalvet-host may do with a document: every combination of restriction, signature and repair that
// changes the answer.
#include "host/cli/SavePolicy.h"

#include <gtest/gtest.h>

using cli::SaveRequest;
using host::DocumentSecurity;
using host::SaveMode;

namespace {

// Builds the security a document reports. A repaired document is never appendable here, whatever
// appendable says, so the repaired cases and the no-append cases both end in a full rewrite or a
// refusal.
DocumentSecurity security(bool changesAllowed, int certification, int signatures, bool repaired,
                          bool appendable = true) {
    DocumentSecurity s;
    s.changesAllowed = changesAllowed;
    s.certification = certification;
    s.signatures = signatures;
    s.repaired = repaired;
    s.appendable = appendable && !repaired;
    return s;
}

// Only the owner-password restriction holds even when signatures may be broken. Certification
// refuses cropping unless the user accepts breaking signatures: level 1 forbids all changes, and
// level 2 allows only filling in forms and signing.
TEST(SavePolicy, CroppingIsRefusedForRestrictedOrCertifiedFiles) {
    const struct {
        const char* label;
        DocumentSecurity security;
        bool breakSignatures;
        const char* refusal; // part of the reason; empty: allowed
    } cases[] = {
        {"plain", security(true, 0, 0, false), false, ""},
        {"signed, not certified", security(true, 0, 1, false), false, ""},
        {"permissions forbid changes", security(false, 0, 0, false), false, "owner password"},
        {"permissions forbid changes, even when breaking signatures", security(false, 1, 1, false), true,
         "owner password"},
        {"certified, no changes", security(true, 1, 1, false), false, "permits no changes"},
        {"certified, form filling", security(true, 2, 1, false), false, "only filling in forms and signing"},
        {"certified, accepted", security(true, 1, 1, false), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The first SaveRequest field asks for a full rewrite and stays false here, so only
        // breakSignatures varies between the cases.
        const std::string refusal = cli::croppingRefusal(c.security, SaveRequest{false, c.breakSignatures});
        // An expected refusal only has to appear somewhere in the returned reason, so wording
        // around it may change without breaking the test.
        if (*c.refusal == '\0')
            EXPECT_EQ(refusal, "");
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
}

// A signed file is saved incrementally by default. A full rewrite of it is refused unless breaking
// signatures is accepted, and it is forced when the file was repaired or cannot take an appended
// update; accepting then adds a notice naming the signature count.
TEST(SavePolicy, SignedFilesAreSavedIncrementallyUnlessTheUserAcceptsBrokenSignatures) {
    const struct {
        const char* label;
        DocumentSecurity security;
        SaveRequest request;
        bool refused;
        SaveMode mode;
        const char* says; // part of the reason or of a notice
    } cases[] = {
        {"plain", security(true, 0, 0, false), {false, false}, false, SaveMode::incremental, ""},
        {"plain, full asked", security(true, 0, 0, false), {true, false}, false, SaveMode::full, ""},
        {"signed", security(true, 0, 2, false), {false, false}, false, SaveMode::incremental, ""},
        {"signed, full asked",
         security(true, 0, 2, false),
         {true, false},
         true,
         SaveMode::incremental,
         "would break its 2 signatures"},
        {"signed, full accepted",
         security(true, 0, 2, false),
         {true, true},
         false,
         SaveMode::full,
         "the full rewrite broke its 2 signatures"},
        {"repaired", security(true, 0, 0, true), {false, false}, false, SaveMode::full, "had to be repaired"},
        {"repaired and signed",
         security(true, 0, 1, true),
         {false, false},
         true,
         SaveMode::incremental,
         "can only be saved as a full rewrite, which would break its 1 signature"},
        {"repaired and signed, accepted",
         security(true, 0, 1, true),
         {false, true},
         false,
         SaveMode::full,
         "the full rewrite broke its 1 signature"},
        {"no update can be appended",
         security(true, 0, 0, false, false),
         {false, false},
         false,
         SaveMode::full,
         "cannot append an update to this file (its cross-reference mixes tables and streams), so it was "
         "saved as a full rewrite"},
        {"no update can be appended, signed",
         security(true, 0, 1, false, false),
         {false, false},
         true,
         SaveMode::incremental,
         "mixes tables and streams), so it can only be saved as a full rewrite, which would break its 1 "
         "signature; add --break-signatures"},
        {"no update can be appended, signed, accepted",
         security(true, 0, 1, false, false),
         {false, true},
         false,
         SaveMode::full,
         "the full rewrite broke its 1 signature"},
    };
    // Each case runs decideSave on its own inputs, so the order of the cases does not matter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const cli::SaveDecision decision = cli::decideSave(c.security, c.request);
        EXPECT_EQ(decision.refused, c.refused) << decision.reason;
        // A refused decision's mode is not compared, so the incremental mode listed in refused
        // cases is only filler.
        if (!c.refused) {
            EXPECT_EQ(decision.mode, c.mode);
        }
        // The reason and every notice are joined with newlines, so one expected fragment can match
        // either. An empty fragment matches any text, because find on an empty string returns 0.
        std::string said = decision.reason;
        for (const std::string& notice : decision.notices)
            said += "\n" + notice;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

} // namespace
