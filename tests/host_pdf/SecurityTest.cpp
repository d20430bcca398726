// Encrypted, restricted and signed files: what opens with which password, and what may change.
#include "TestSupport.h"

#include "host/core/HostException.h"

#include <gtest/gtest.h>

using host::HostError;
using host::HostException;
using kalvet_test::fixture;

namespace {

// Each case either opens the file, and then its permissions must match the expected write
// behaviour, or is refused with needsPassword; a null refusal marks a case that must open.
TEST(PdfSecurity, passwordsOpenFilesAndTheOwnerPasswordLiftsRestrictions) {
    const struct {
        const char* label;
        const char* file;
        const char* password;
        const char* refusal; // part of the needsPassword message; null when the file opens
        bool owner;
        bool changesAllowed;
    } cases[] = {
        {"plain file", "own-trimbox.pdf", "", nullptr, false, true},
        {"plain file, a password given", "own-trimbox.pdf", "anything", nullptr, false, true},
        {"needs a password, none given", "needs-password.pdf", "", "needs a password to open", false, false},
        {"needs a password, a wrong one", "needs-password.pdf", "guess",
         "neither the file's user nor its owner", false, false},
        {"needs a password, the user's", "needs-password.pdf", "kalvet-user", nullptr, false, true},
        {"needs a password, the owner's", "needs-password.pdf", "kalvet-owner", nullptr, true, true},
        {"no changes allowed, no password", "no-changes-allowed.pdf", "", nullptr, false, false},
        {"no changes allowed, a wrong password", "no-changes-allowed.pdf", "guess", "neither", false, false},
        {"no changes allowed, the owner's", "no-changes-allowed.pdf", "kalvet-owner", nullptr, true, true},
    };
    for (const auto& c : cases) {
        // Every failure inside the loop is reported with the case's label, since all nine cases
        // share the same assertions.
        SCOPED_TRACE(c.label);
        try {
            // Any HostException escaping the checks below lands in the outer handler, which treats
            // it as a refusal and fails the case when none is expected.
            const auto document = host::openPdfDocument(fixture(c.file), c.password);
            EXPECT_EQ(c.refusal, nullptr) << "opened";
            const host::DocumentSecurity security = document->security();
            EXPECT_EQ(security.ownerAuthenticated, c.owner);
            EXPECT_EQ(security.changesAllowed, c.changesAllowed);
            EXPECT_EQ(document->pageCount(), 3);
            // Reading works even where writing is forbidden: the fixture's TrimBox x1 is 576.
            EXPECT_EQ(document->findBox(0, "TrimBox").x1, 576) << "the boxes can be read";
            // The values are left, bottom, right and top in points, converted to 16.16 fixed
            // point.
            const ASFixedRect rect = kalvet_test::fixedRect({36, 36, 576, 756});
            if (c.changesAllowed) {
                EXPECT_NO_THROW(document->setBox(0, "CropBox", rect));
            } else {
                try {
                    document->setBox(0, "CropBox", rect);
                    ADD_FAILURE() << "changed a document whose permissions forbid it";
                } catch (const HostException& e) {
                    // A refused write must report permissionDenied and name the page counted from
                    // 1, so index 0 appears as page 1.
                    EXPECT_EQ(e.code(), HostError::permissionDenied);
                    EXPECT_NE(std::string(e.what()).find("page 1: cannot write /CropBox"), std::string::npos)
                        << e.what();
                }
                // The refused write must leave no CropBox behind.
                EXPECT_EQ(document->findBox(0, "CropBox").source, host::BoxEntry::Source::missing);
            }
        } catch (const HostException& e) {
            // ASSERT returns from the whole test, so an unexpected refusal also stops the
            // remaining cases.
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_EQ(e.code(), HostError::needsPassword);
            // Only a fragment of the message is checked, e.g. "neither" for a wrong password.
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
    }
}

// The corpus's signed file: encrypted, changes not allowed, certified with no changes permitted.
TEST(PdfSecurity, corpusSignedFileIsRestrictedCertifiedAndSigned) {
    const std::string file = std::string(KALVET_CORPUS_DIR) + "/qpdf__minimal-signed-restricted.pdf";
    // Without the corpus folder the test is skipped rather than failed.
    if (!kalvet_test::exists(file))
        GTEST_SKIP() << "no corpus beside the project";
    const auto document = kalvet_test::open(file);
    const host::DocumentSecurity security = document->security();
    EXPECT_TRUE(security.encrypted);
    EXPECT_FALSE(security.changesAllowed);
    EXPECT_EQ(security.certification, 1);
    EXPECT_EQ(security.signatures, 1);
    EXPECT_FALSE(security.repaired);
}

TEST(PdfSecurity, plainAndRepairedFilesAreNeitherSignedNorRestricted) {
    const auto plain = kalvet_test::open(fixture("own-trimbox.pdf"));
    EXPECT_FALSE(plain->security().encrypted);
    EXPECT_EQ(plain->security().signatures, 0);
    EXPECT_EQ(plain->security().certification, 0);
    EXPECT_FALSE(plain->security().repaired);
    // The broken-xref fixture must report repaired, the one flag here that differs from the plain
    // file.
    EXPECT_TRUE(kalvet_test::open(fixture("broken-xref.pdf"))->security().repaired);
}

} // namespace
