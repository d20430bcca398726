// Real-world PDFs from ../shared/corpus (skipped when the folder is absent): each opens, its boxes are
// found, its pages are cropped to their own TrimBox, and the saved file passes qpdf --check.
#include "TestSupport.h"
#include "tests/support/QpdfReader.h"

#include "host/core/HostException.h"
#include "tests/support/Corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using host::BoxEntry;
using host::SaveMode;
using kalvet_test::fixedRect;
using kalvet_test::readBytes;
using Source = host::BoxEntry::Source;

namespace {

namespace fs = std::filesystem;

TEST(PdfCorpus, everyFileCropsToItsTrimBoxAndSavesReadably) {
    if (!fs::is_directory(KALVET_CORPUS_DIR))
        GTEST_SKIP() << "no corpus at " << KALVET_CORPUS_DIR;
    std::vector<fs::path> files;
    for (const std::string& file : kalvet_test::corpusFiles())
        files.emplace_back(file);
    ASSERT_FALSE(files.empty());
    const kalvet_test::TempFolder folder;

    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string output = folder.join(file.filename().string());
        const auto document = kalvet_test::open(file.string());
        ASSERT_GT(document->pageCount(), 0);
        if (!document->security().changesAllowed) {
            // Its permissions forbid changes: every change is refused.
            EXPECT_THROW(document->setBox(0, "CropBox", fixedRect({0, 0, 10, 10})), host::HostException);
            continue;
        }

        int pagesWithOwnBoxes = 0;
        int firstCropped = -1;
        kalvet_test::Rect firstTrim{0, 0, 0, 0};
        for (int index = 0; index < document->pageCount(); ++index) {
            const BoxEntry trim = document->findBox(index, "TrimBox");
            const BoxEntry bleed = document->findBox(index, "BleedBox");
            if (trim.source == Source::own || bleed.source == Source::own)
                ++pagesWithOwnBoxes;
            if (trim.source != Source::own || trim.malformed)
                continue;
            const kalvet_test::Rect rect{std::min(trim.x0, trim.x1), std::min(trim.y0, trim.y1),
                                         std::max(trim.x0, trim.x1), std::max(trim.y0, trim.y1)};
            document->setBox(index, "CropBox", fixedRect(rect));
            document->setBox(index, "MediaBox", fixedRect(rect));
            if (firstCropped < 0) {
                firstCropped = index;
                firstTrim = rect;
            }
        }
        // Every corpus file has at least one page with its own TrimBox or BleedBox.
        EXPECT_GT(pagesWithOwnBoxes, 0);

        bool incremental = true;
        try {
            document->save(output, SaveMode::incremental);
        } catch (const host::HostException& e) {
            ASSERT_NE(std::string(e.what()).find("save with a full rewrite instead"), std::string::npos)
                << e.what();
            incremental = false;
            document->save(output, SaveMode::full);
        }
        if (incremental) {
            const std::string original = readBytes(file.string());
            EXPECT_EQ(readBytes(output).compare(0, original.size(), original), 0)
                << "the original bytes were not kept";
        }
        // qpdf may warn (exit 3) about a file, but saving must add no warning to a clean one.
        const auto check = kalvet_test::qpdfCheck(output);
        EXPECT_TRUE(check.exitCode == 0 || check.exitCode == 3) << check.output;
        if (kalvet_test::qpdfCheck(file.string()).exitCode == 0) {
            EXPECT_EQ(check.exitCode, 0) << check.output;
        }

        if (firstCropped >= 0) {
            // A CropBox that held the TrimBox already (say, the same indirect array) is left as it is.
            const std::vector<double> crop = kalvet_test::storedBox(
                kalvet_test::qpdfObjects(output),
                kalvet_test::qpdfPageKeys(output)[static_cast<size_t>(firstCropped)], "CropBox");
            ASSERT_EQ(crop.size(), 4u);
            const double expected[4] = {firstTrim.left, firstTrim.bottom, firstTrim.right, firstTrim.top};
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(crop[static_cast<size_t>(i)], expected[i], 1e-3);
        }
    }
}

} // namespace
