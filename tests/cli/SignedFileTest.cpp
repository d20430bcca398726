// A signed file made at test time: a self-signed certificate in a throw-away NSS database signs a small
// fixture (pdfsig -add-signature). Cropping it saves an incremental update after the signed bytes, so
// the signature still verifies; a full rewrite, which would break it, needs the user's confirmation.
#include "tests/support/KalvetHost.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using kalvet_test::CommandResult;
using kalvet_test::fixture;
using kalvet_test::kalvetHost;
using kalvet_test::run;
using namespace kalvet_test::exit_codes;

namespace {

// Each test gets a fresh temporary folder holding its own NSS database, certificate and signed
// copy of own-trimbox.pdf, so no test sees another's output; SetUp must finish before nss or
// signedFile is read.
class SignedFile : public testing::Test {
  protected:
    void SetUp() override {
        // The "sql:" prefix makes NSS tools use the SQLite database format; certutil needs the
        // folder to exist already, so makeFolder runs before the database is created.
        nss = "sql:" + folder.join("nss");
        kalvet_test::makeFolder(folder.join("nss"));
        // certutil -z takes its random seed from this file, so key generation does not stop to ask
        // for keyboard input.
        kalvet_test::writeBytes(folder.join("noise"), std::string(64, 'k'));
        // -N creates an empty database; --empty-password means neither certutil nor pdfsig asks
        // for a password later.
        const CommandResult database = run({KALVET_CERTUTIL, "-N", "-d", nss, "--empty-password"});
        ASSERT_EQ(database.exitCode, 0) << database.output;
        // -x makes the certificate self-signed and -t marks it trusted; -v gives it 12 months of
        // validity, and the key usage allows signing.
        const CommandResult certificate = run({KALVET_CERTUTIL,
                                               "-S",
                                               "-n",
                                               "kalvet",
                                               "-s",
                                               "CN=Kalvet Test Signer",
                                               "-x",
                                               "-t",
                                               "CT,C,C",
                                               "-k",
                                               "rsa",
                                               "-g",
                                               "2048",
                                               "-d",
                                               nss,
                                               "-z",
                                               folder.join("noise"),
                                               "-v",
                                               "12",
                                               "--keyUsage",
                                               "digitalSignature,nonRepudiation"});
        ASSERT_EQ(certificate.exitCode, 0) << certificate.output;
        signedFile = folder.join("signed.pdf");
        // pdfsig signs the fixture with the certificate named "kalvet" and writes the result to a
        // new file, leaving the fixture as it is.
        const CommandResult signing = run({KALVET_PDFSIG, "-nssdir", nss, "-add-signature", "-nick", "kalvet",
                                           fixture("own-trimbox.pdf"), signedFile});
        ASSERT_EQ(signing.exitCode, 0) << signing.output;
        // Without this check, a signing failure would look like a failure of kalvet-host in every
        // test below.
        ASSERT_TRUE(verifies(signedFile)) << "the fixture must verify before it is cropped";
    }

    // pdfsig finds one signature and its digest matches the bytes it covers.
    bool verifies(const std::string& file) {
        // The result comes only from the text pdfsig prints; its exit code is ignored.
        const CommandResult check = run({KALVET_PDFSIG, "-nssdir", nss, file});
        return check.output.find("Signature Validation: Signature is Valid.") != std::string::npos;
    }

    // Members are constructed before SetUp runs, so folder already exists when SetUp builds nss
    // and signedFile from it.
    kalvet_test::TempFolder folder;
    std::string nss;
    std::string signedFile;
};

TEST_F(SignedFile, IncrementalCropKeepsTheSignatureValidAndTheSignedRevisionIntact) {
    const std::string out = folder.join("cropped.pdf");
    const CommandResult crop = kalvetHost({"crop", "trim", signedFile, "-o", out});
    ASSERT_EQ(crop.exitCode, kOk) << crop.output;
    EXPECT_NE(crop.output.find("(incremental update)"), std::string::npos) << crop.output;
    EXPECT_TRUE(verifies(out)) << run({KALVET_PDFSIG, "-nssdir", nss, out}).output;
    const std::string original = kalvet_test::readBytes(signedFile);
    const std::string cropped = kalvet_test::readBytes(out);
    // The update is appended after the signed bytes, so the output must be longer and must start
    // with the whole signed file.
    ASSERT_GT(cropped.size(), original.size());
    EXPECT_EQ(cropped.compare(0, original.size(), original), 0)
        << "the signed revision is byte for byte intact";
    // The crop is there: the first page's crop box is its TrimBox.
    const CommandResult boxes = kalvetHost({"boxes", out});
    // The match is exact, column spacing included; [36 36 576 756] is the fixture's own TrimBox,
    // now copied into page 1's CropBox.
    EXPECT_NE(boxes.output.find("1     CropBox   own [36 36 576 756]"), std::string::npos) << boxes.output;
}

// set saves as crop does: an incremental update, after which the signature still verifies.
TEST_F(SignedFile, SettingABoxKeepsTheSignatureValid) {
    const std::string out = folder.join("bled.pdf");
    const CommandResult set = kalvetHost({"set", "bleed=trim+9", signedFile, "-o", out});
    ASSERT_EQ(set.exitCode, kOk) << set.output;
    EXPECT_NE(set.output.find("(incremental update)"), std::string::npos) << set.output;
    EXPECT_TRUE(verifies(out)) << run({KALVET_PDFSIG, "-nssdir", nss, out}).output;
}

// Undoing the crop gives the signed file back byte for byte, its signature whole as it was.
TEST_F(SignedFile, UndoingACropGivesTheSignedFileBackWhole) {
    const std::string out = folder.join("cropped.pdf");
    ASSERT_EQ(kalvetHost({"crop", "trim", signedFile, "-o", out}).exitCode, kOk);
    const CommandResult undone = kalvetHost({"undo", out, "--in-place"});
    ASSERT_EQ(undone.exitCode, kOk) << undone.output;
    // Undo must return the exact bytes that were signed, so the signature check below has to pass
    // again.
    EXPECT_EQ(kalvet_test::readBytes(out), kalvet_test::readBytes(signedFile));
    EXPECT_TRUE(verifies(out)) << run({KALVET_PDFSIG, "-nssdir", nss, out}).output;
}

TEST_F(SignedFile, FullRewriteIsRefusedUnlessTheUserAcceptsBrokenSignatures) {
    const std::string out = folder.join("rewritten.pdf");
    // --full asks for a full rewrite instead of an update appended after the signed bytes.
    const CommandResult refused = kalvetHost({"crop", "trim", signedFile, "-o", out, "--full"});
    EXPECT_EQ(refused.exitCode, kRefused) << refused.output;
    EXPECT_NE(refused.output.find("a full rewrite would break its 1 signature; add --break-signatures"),
              std::string::npos)
        << refused.output;
    // A refused run must leave no output file behind.
    EXPECT_FALSE(kalvet_test::exists(out));

    const CommandResult confirmed =
        kalvetHost({"crop", "trim", signedFile, "-o", out, "--full", "--break-signatures"});
    ASSERT_EQ(confirmed.exitCode, kOk) << confirmed.output;
    EXPECT_NE(confirmed.output.find("the full rewrite broke its 1 signature"), std::string::npos)
        << confirmed.output;
    // The same rewrite with --break-signatures goes through, and pdfsig must now reject the file.
    EXPECT_FALSE(verifies(out)) << "a full rewrite breaks the signature, as the user was told";
}

} // namespace
