// The crop command on real PDF files through MuPDF, with the saved results read back by qpdf and
// poppler, independent readers.
#include "host/pdf/PdfDocument.h"
#include "tests/support/LoadedKalvet.h"
#include "tests/support/Commands.h"
#include "tests/support/QpdfReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <dirent.h>

using kalvet_test::LoadedKalvet;
using kalvet_test::qpdfObjects;
using kalvet_test::qpdfPageKeys;
using kalvet_test::storedBox;

namespace {

constexpr ASInt32 kTrim = 1;
constexpr ASInt32 kBleed = 2;

using kalvet_test::fixture;

// Equal within the precision of 16.16 fixed point and of MuPDF's printing of reals.
bool sameBox(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != 4 || b.size() != 4)
        return a == b;
    for (size_t i = 0; i < 4; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4)
            return false;
    return true;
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
                 kTrim,
                 {{0, {36, 36, 576, 756}}, {1, {8.504, 8.504, 603.78, 850.394}}, {2, {10, 20, 390, 280}}}},
        CropCase{"inherited-trimbox.pdf", kTrim, {{0, {}}, {1, {}}}},
        CropCase{"no-boxes.pdf", kTrim, {{0, {}}, {1, {}}}},
        CropCase{"both-boxes.pdf", kTrim, {{0, {14, 14, 606, 846}}, {1, {9, 9, 491, 491}}}},
        CropCase{"both-boxes.pdf", kBleed, {{0, {5, 5, 615, 855}}, {1, {0, 0, 500, 500}}}},
        CropCase{"mixed.pdf",
                 kTrim,
                 {{0, {20, 30, 592, 762}},
                  {1, {}},
                  {2, {40, 30, 560, 770}},
                  {3, {}},
                  {4, {}},
                  {5, {30, 40, 580, 750}},
                  {6, {15, 25, 597.5, 767}}}},
        CropCase{"mixed.pdf",
                 kBleed,
                 {{0, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {3, 3, 609, 789}}, {5, {}}, {6, {}}}}),
    [](const testing::TestParamInfo<CropCase>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name + (info.param.kind == kTrim ? "_trim" : "_bleed");
    });

TEST(CropPdfSave, IncrementalSaveKeepsTheOriginalBytesAsItsPrefix) {
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    kalvet_test::TempFolder scratch;
    std::string original = kalvet_test::readBytes(fixture("own-trimbox.pdf"));
    std::string saved =
        kalvet_test::readBytes(cropAndSave(kalvet, scratch, fixture("own-trimbox.pdf"), kTrim));
    ASSERT_GT(saved.size(), original.size());
    EXPECT_EQ(saved.compare(0, original.size(), original), 0);
}

TEST(CropPdfSave, FullRewriteIsReadByPopplerWithTheNewBoxes) {
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    kalvet_test::TempFolder scratch;
    std::string saved = cropAndSave(kalvet, scratch, fixture("both-boxes.pdf"), kTrim, host::SaveMode::full);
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

// Real files from other projects' test suites: every page with its own TrimBox (or BleedBox) ends up
// with crop box and media box equal to that box as stored, and the saved file is sound.
TEST(CropCorpus, EveryFileCropsAndSavesSoundly) {
    DIR* folder = opendir(KALVET_CORPUS_DIR);
    if (folder == nullptr)
        GTEST_SKIP() << "no corpus beside the project";
    std::vector<std::string> files;
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0)
            files.push_back(std::string(KALVET_CORPUS_DIR) + "/" + name);
    }
    closedir(folder);
    ASSERT_FALSE(files.empty());

    for (const std::string& file : files) {
        for (ASInt32 kind : {kTrim, kBleed}) {
            SCOPED_TRACE(file + (kind == kTrim ? " trim" : " bleed"));
            LoadedKalvet kalvet;
            ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
            host::HostWindow* window = kalvet.host.openDocument(host::openPdfDocument(file), file);
            kalvet.host.trace().setEnabled(false);
            EXPECT_TRUE(kalvet.runCropCommand(kind));
            EXPECT_EQ(window->document->counts.outstanding(), 0);
            kalvet_test::TempFolder scratch;
            std::string out = scratch.join("out.pdf");
            try {
                window->document->backend->save(out, host::SaveMode::incremental);
            } catch (const host::HostException&) {
                window->document->backend->save(out, host::SaveMode::full); // e.g. a repaired file
            }
            std::string report;
            ASSERT_TRUE(kalvet_test::qpdfAccepts(out, &report)) << report;

            const char* box = kind == kTrim ? "TrimBox" : "BleedBox";
            nlohmann::json objects = qpdfObjects(out);
            for (const std::string& key : qpdfPageKeys(out)) {
                std::vector<double> own = storedBox(objects, key, box);
                if (own.empty())
                    continue;
                std::vector<double> normalised = {std::min(own[0], own[2]), std::min(own[1], own[3]),
                                                  std::max(own[0], own[2]), std::max(own[1], own[3])};
                EXPECT_TRUE(sameBox(storedBox(objects, key, "CropBox"), normalised)) << key;
                EXPECT_TRUE(sameBox(storedBox(objects, key, "MediaBox"), normalised)) << key;
            }
        }
    }
}

} // namespace
