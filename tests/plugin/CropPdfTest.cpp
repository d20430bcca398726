// The crop command on real PDF files through MuPDF, with the saved results read back by qpdf and
// poppler, independent readers.
#include "crop/Crop.h"
#include "host/pdf/PdfDocument.h"
#include "tests/support/LoadedKalvet.h"
#include "tests/support/Commands.h"
#include "tests/support/Corpus.h"
#include "tests/support/QpdfReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using kalvet_test::clamped;
using kalvet_test::hasArea;
using kalvet_test::LoadedKalvet;
using kalvet_test::normalisedBox;
using kalvet_test::qpdfObjects;
using kalvet_test::qpdfPageKeys;
using kalvet_test::readerBoxes;
using kalvet_test::ReaderBoxes;
using kalvet_test::sameBox;
using kalvet_test::storedBox;

namespace {

using kalvet_test::fixture;

// Numbers that come through 16.16 fixed point and MuPDF's single-precision reals unchanged: at most
// three decimal places and below 4096 in magnitude. A box of such numbers is written back exactly as
// the file holds it (42.52 stays 42.52).
bool exactInFixed(const std::vector<double>& box) {
    for (double v : box)
        if (std::fabs(v) >= 4096 || std::fabs(v * 1000 - std::round(v * 1000)) > 1e-6)
            return false;
    return !box.empty();
}

std::string boxText(const std::vector<double>& box) {
    std::string text = "[";
    for (double v : box)
        text += std::to_string(v) + " ";
    return text + "]";
}

// Crops `file` with the plug-in and saves the result into `scratch`; returns the saved file's path.
std::string cropAndSave(LoadedKalvet& kalvet, const kalvet_test::TempFolder& scratch, const std::string& file,
                        ASInt32 kind, host::SaveMode mode = host::SaveMode::incremental) {
    host::HostWindow* window = kalvet.host.openDocument(host::openPdfDocument(file), file);
    EXPECT_TRUE(kalvet.runCropCommand(kind));
    EXPECT_EQ(window->document->counts.outstanding(), 0) << "every acquired page is released";
    EXPECT_EQ(window->pageView.invalidations, 0) << "no redraw";
    std::string out = scratch.join("out.pdf");
    window->document->backend->save(out, mode);
    return out;
}

struct PageExpectation {
    int page;                 // 0-based
    std::vector<double> crop; // the new crop box and media box; empty: the page is left as it was
};

struct CropCase {
    const char* file;
    ASInt32 kind;
    std::vector<PageExpectation> pages;
};

class CropPdf : public testing::TestWithParam<CropCase> {};

TEST_P(CropPdf, ChangesExactlyThePagesWithTheirOwnBoxAndNothingElse) {
    const CropCase& c = GetParam();
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    std::string original = fixture(c.file);
    kalvet_test::TempFolder scratch;
    std::string saved = cropAndSave(kalvet, scratch, original, c.kind);
    EXPECT_TRUE(kalvet.host.caughtExceptions().empty());

    std::string report;
    EXPECT_TRUE(kalvet_test::qpdfAccepts(saved, &report)) << report;
    nlohmann::json before = qpdfObjects(original);
    nlohmann::json after = qpdfObjects(saved);
    std::vector<std::string> pages = qpdfPageKeys(saved);
    for (const PageExpectation& expected : c.pages) {
        const std::string& key = pages.at(static_cast<size_t>(expected.page));
        SCOPED_TRACE(std::string(c.file) + " page " + std::to_string(expected.page + 1));
        if (expected.crop.empty()) {
            EXPECT_EQ(after.at(key), before.at(key));
            continue;
        }
        EXPECT_TRUE(sameBox(storedBox(after, key, "CropBox"), expected.crop))
            << boxText(storedBox(after, key, "CropBox"));
        EXPECT_TRUE(sameBox(storedBox(after, key, "MediaBox"), expected.crop))
            << boxText(storedBox(after, key, "MediaBox"));
        // Only the two boxes changed on the page.
        nlohmann::json pageBefore = before.at(key).at("value");
        nlohmann::json pageAfter = after.at(key).at("value");
        for (nlohmann::json* page : {&pageBefore, &pageAfter}) {
            page->erase("/CropBox");
            page->erase("/MediaBox");
        }
        EXPECT_EQ(pageAfter, pageBefore);
    }
    // Every other object is as it was.
    for (auto& [key, value] : before.items()) {
        if (key == "trailer" || std::find(pages.begin(), pages.end(), key) != pages.end())
            continue;
        EXPECT_EQ(after.at(key), value) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CropPdf,
    testing::Values(
        CropCase{"own-trimbox.pdf",
                 kCropToTrimBox,
                 {{0, {36, 36, 576, 756}}, {1, {8.504, 8.504, 603.78, 850.394}}, {2, {10, 20, 390, 280}}}},
        CropCase{"inherited-trimbox.pdf", kCropToTrimBox, {{0, {}}, {1, {}}}},
        CropCase{"no-boxes.pdf", kCropToTrimBox, {{0, {}}, {1, {}}}},
        CropCase{"both-boxes.pdf", kCropToTrimBox, {{0, {14, 14, 606, 846}}, {1, {9, 9, 491, 491}}}},
        // Page 2's BleedBox is its MediaBox, which the page shows already: it is left as it is.
        CropCase{"both-boxes.pdf", kCropToBleedBox, {{0, {5, 5, 615, 855}}, {1, {}}}},
        CropCase{"mixed.pdf",
                 kCropToTrimBox,
                 {{0, {20, 30, 592, 762}},
                  {1, {}},
                  {2, {40, 30, 560, 770}},
                  {3, {}},
                  {4, {}},
                  {5, {30, 40, 580, 750}},
                  {6, {15, 25, 597.5, 767}}}},
        // No area, which is no page size and is left alone; larger than the MediaBox, which a reader
        // takes as the MediaBox itself, so the page is at its box already; null, which is no entry.
        CropCase{"odd-trimboxes.pdf", kCropToTrimBox, {{0, {}}, {1, {}}, {2, {}}}},
        // A box beyond the MediaBox is cropped to as its intersection with it; one wholly outside has
        // no area; a page that shows its box already (through its MediaBox, or a CropBox beyond it) is
        // left as it is.
        CropCase{"beyond-mediabox.pdf",
                 kCropToTrimBox,
                 {{0, {0, 20, 580, 780}},
                  {1, {20, 0, 580, 780}},
                  {2, {20, 20, 600, 780}},
                  {3, {20, 20, 580, 800}},
                  {4, {}},
                  {5, {}},
                  {6, {0, 0, 600, 800}},
                  {7, {}}}},
        CropCase{"mixed.pdf",
                 kCropToBleedBox,
                 {{0, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {3, 3, 609, 789}}, {5, {}}, {6, {}}}}),
    [](const testing::TestParamInfo<CropCase>& test) {
        std::string name = test.param.file;
        name = name.substr(0, name.find('.'));
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name + (test.param.kind == kCropToTrimBox ? "_trim" : "_bleed");
    });

TEST(CropPdfSave, IncrementalSaveKeepsTheOriginalBytesAsItsPrefix) {
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    kalvet_test::TempFolder scratch;
    std::string original = kalvet_test::readBytes(fixture("own-trimbox.pdf"));
    std::string saved =
        kalvet_test::readBytes(cropAndSave(kalvet, scratch, fixture("own-trimbox.pdf"), kCropToTrimBox));
    ASSERT_GT(saved.size(), original.size());
    EXPECT_EQ(saved.compare(0, original.size(), original), 0);
}

TEST(CropPdfSave, FullRewriteIsReadByPopplerWithTheNewBoxes) {
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    kalvet_test::TempFolder scratch;
    std::string saved =
        cropAndSave(kalvet, scratch, fixture("both-boxes.pdf"), kCropToTrimBox, host::SaveMode::full);
    kalvet_test::CommandResult pdfinfo = kalvet_test::run({"pdfinfo", "-box", "-f", "1", "-l", "2", saved});
    ASSERT_EQ(pdfinfo.exitCode, 0) << pdfinfo.output;
    const std::string& printed = pdfinfo.output;
    // pdfinfo prints each box with two decimals, one line per page and box, in aligned columns.
    std::string info;
    for (char ch : printed)
        if (ch != ' ' || (!info.empty() && info.back() != ' '))
            info += ch;
    EXPECT_NE(info.find("Page 1 MediaBox: 14.00 14.00 606.00 846.00"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 1 CropBox: 14.00 14.00 606.00 846.00"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 CropBox: 9.00 9.00 491.00 491.00"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 1 BleedBox: 14.00 14.00 606.00 846.00"), std::string::npos)
        << "poppler clips the untouched BleedBox to the new MediaBox\n"
        << info;
}

// A box entry is used exactly as the host reads it, however odd: no area, larger than the MediaBox. A
// null entry is no entry.
TEST(CropPdfStrict, MalformedBoxEndsTheCommandNamingPageAndBoxAfterEarlierPagesWereCropped) {
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    const std::string file = fixture("malformed-trimbox.pdf");
    host::HostWindow* window = kalvet.host.openDocument(host::openPdfDocument(file), file);
    EXPECT_FALSE(kalvet.runCropCommand(kCropToTrimBox));
    ASSERT_EQ(kalvet.host.caughtExceptions().size(), 1u);
    EXPECT_EQ(kalvet.host.caughtExceptions()[0].message,
              "page 2: the /TrimBox entry is not an array of four numbers (element 1 is not a number)");
    host::DocumentBackend& document = *window->document->backend;
    const host::BoxEntry crop1 = document.findBox(0, "CropBox");
    EXPECT_EQ(crop1.source, host::BoxEntry::Source::own) << "page 1 keeps its new boxes in the host";
    EXPECT_EQ(crop1.x1, 576);
    EXPECT_EQ(document.findBox(1, "CropBox").source, host::BoxEntry::Source::missing);
    EXPECT_EQ(document.findBox(3, "CropBox").source, host::BoxEntry::Source::missing)
        << "page 4 never reached";
    EXPECT_EQ(window->document->counts.outstanding(), 1) << "the page that raised was never released";
}

// Equal JSON values, where numbers may differ by what single precision keeps: MuPDF holds reals as
// floats, so writing a changed page object again prints its other reals (an untouched BleedBox, say)
// to about seven significant digits, 595.275591 as 595.2756.
bool sameAtFloatPrecision(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
    }
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameAtFloatPrecision(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_object()) {
        for (const auto& [key, value] : a.items())
            if (!b.contains(key) || !sameAtFloatPrecision(value, b.at(key)))
                return false;
        return true;
    }
    return a == b;
}

// Every real file of the corpus, cropped to each box by the plug-in and saved: qpdf finds the result
// sound, the original bytes are its prefix (unless MuPDF had to repair the file, which can only be
// written whole), the pages with their own box changed in /CropBox and /MediaBox alone, to that box as
// a reader takes it (within the MediaBox), and every other object, pages without their own box and
// pages that show their box already among them, is as it was. A file whose permissions forbid changes
// is refused at the first page that would change, and nothing in it changes.
TEST(CropCorpus, CroppedFilesAreSoundAndChangeOnlyTheCroppedPagesBoxes) {
    const std::vector<std::string> files = kalvet_test::corpusFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus beside the project";
    for (const std::string& file : files) {
        const nlohmann::json before = qpdfObjects(file);
        const std::vector<std::string> pageKeys = qpdfPageKeys(file);
        const bool cleanBefore = kalvet_test::qpdfCheck(file).exitCode == 0;
        for (ASInt32 kind : {kCropToTrimBox, kCropToBleedBox}) {
            const char* box = kind == kCropToTrimBox ? "TrimBox" : "BleedBox";
            SCOPED_TRACE(file + " " + box);
            LoadedKalvet kalvet;
            ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
            host::HostWindow* window = kalvet.host.openDocument(host::openPdfDocument(file), file);
            kalvet.host.trace().setEnabled(false);
            host::DocumentBackend& document = *window->document->backend;
            if (!document.security().changesAllowed) {
                kalvet.host.trace().setEnabled(true);
                if (kalvet.runCropCommand(kind)) {
                    // No page would change, so nothing was refused.
                    for (int page = 0; page < document.pageCount(); ++page)
                        EXPECT_FALSE(document.boxesChanged(page)) << "page " << page + 1;
                    continue;
                }
                ASSERT_EQ(kalvet.host.caughtExceptions().size(), 1u);
                EXPECT_NE(kalvet.host.caughtExceptions()[0].message.find("permissions do not allow changes"),
                          std::string::npos);
                // The first change asked for was refused, so the document is as it was.
                EXPECT_EQ(kalvet.host.trace().operations("PDPageSet"),
                          std::vector<std::string>{"PDPageSetCropBox"});
                continue;
            }
            const bool cropped = kalvet.runCropCommand(kind);
            EXPECT_TRUE(cropped);
            EXPECT_EQ(window->document->counts.outstanding(), 0);
            EXPECT_TRUE(document.notices().empty()) << "the corpus's page trees are sound";

            kalvet_test::TempFolder scratch;
            const std::string out = scratch.join("out.pdf");
            const bool repaired = document.security().repaired;
            document.save(out, repaired ? host::SaveMode::full : host::SaveMode::incremental);
            const kalvet_test::CommandResult check = kalvet_test::qpdfCheck(out);
            EXPECT_TRUE(check.exitCode == 0 || check.exitCode == 3) << check.output;
            if (cleanBefore) {
                EXPECT_EQ(check.exitCode, 0) << check.output;
            }
            if (!repaired) {
                const std::string original = kalvet_test::readBytes(file);
                EXPECT_EQ(kalvet_test::readBytes(out).compare(0, original.size(), original), 0)
                    << "the original bytes are the output's prefix";
            }

            const nlohmann::json after = qpdfObjects(out);
            ASSERT_EQ(qpdfPageKeys(out), pageKeys);
            for (const auto& [key, value] : before.items()) {
                if (key == "trailer" || (repaired && !after.contains(key)))
                    continue;
                ASSERT_TRUE(after.contains(key)) << key;
                const bool isPage = std::find(pageKeys.begin(), pageKeys.end(), key) != pageKeys.end();
                const std::vector<double> own = isPage ? storedBox(before, key, box) : std::vector<double>();
                if (own.empty()) {
                    if (!repaired) {
                        EXPECT_EQ(after.at(key), value) << key << " is untouched";
                    }
                    continue;
                }
                // The box as a reader takes it: within the MediaBox. A page that shows it already, or
                // whose box does not meet the MediaBox, is left as it is.
                const ReaderBoxes shownBefore = readerBoxes(before, key);
                const std::vector<double> expected = clamped(normalisedBox(own), shownBefore.media);
                if (!hasArea(expected) || (shownBefore.crop == expected && shownBefore.media == expected)) {
                    if (!repaired) {
                        EXPECT_EQ(after.at(key), value) << key << " is at its box already, or has none";
                    }
                    continue;
                }
                const ReaderBoxes shownAfter = readerBoxes(after, key);
                for (const std::vector<double>* shown : {&shownAfter.crop, &shownAfter.media}) {
                    if (exactInFixed(expected)) {
                        EXPECT_EQ(*shown, expected) << key;
                    } else {
                        EXPECT_TRUE(sameBox(*shown, expected)) << key << " " << boxText(*shown);
                    }
                }
                nlohmann::json pageBefore = value.at("value");
                nlohmann::json pageAfter = after.at(key).at("value");
                for (nlohmann::json* page : {&pageBefore, &pageAfter}) {
                    page->erase("/CropBox");
                    page->erase("/MediaBox");
                }
                EXPECT_TRUE(sameAtFloatPrecision(pageAfter, pageBefore))
                    << key << " changed in more than its two boxes:\n"
                    << pageBefore << "\n"
                    << pageAfter;
            }
        }
    }
}

} // namespace
