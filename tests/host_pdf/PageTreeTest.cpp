// The page count is what the page tree holds: a /Count that lies is put right, and an entry that loops,
// is reached twice or is not a page takes one page's place and raises, with the page, when used.
#include "TestSupport.h"

#include "host/core/HostException.h"

#include <gtest/gtest.h>

using host::HostError;
using host::HostException;
using kalvet_test::fixture;
using kalvet_test::open;

namespace {

TEST(PdfPageTree, countsThePagesTheTreeHoldsAndSaysWhatItPutRight) {
    const struct {
        const char* file;
        int pages;
        std::vector<int> damaged;      // page indexes that raise damagedPage
        const char* damage;            // part of their reason
        std::vector<const char*> says; // parts of the notices
    } cases[] = {
        {"own-trimbox.pdf", 3, {}, "", {}},
        {"count-two-billion.pdf",
         1,
         {},
         "",
         {"/Count says 2000000000 but the tree holds 1 page; corrected to 1"}},
        {"count-hundred-thousand.pdf", 1, {}, "", {"/Count says 100000 but the tree holds 1 page"}},
        // As the file writes them: more digits than 32 bits hold, and no /Count at all.
        {"count-ten-billion.pdf",
         1,
         {},
         "",
         {"/Count says 9999999999 but the tree holds 1 page; corrected to 1"}},
        {"count-missing.pdf", 1, {}, "", {"the page tree has no /Count, and it holds 1 page; set to 1"}},
        {"bad-kid.pdf",
         2,
         {1},
         "entry for it is not a dictionary",
         {"1 entry of the page tree is not a usable page"}},
        {"tree-loop.pdf",
         3,
         {2},
         "the page tree reaches object 2 0 R a second time",
         {"1 entry of the page tree is not a usable page"}},
        {"tree-shared.pdf",
         40,
         {1, 20, 39},
         "a second time (a loop, or a node with two parents)",
         {"the page tree's /Count says 549755813888 but", "39 entries of the page tree are not usable pages",
          "inner /Pages nodes had a wrong /Count"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto document = open(fixture(c.file));
        EXPECT_EQ(document->pageCount(), c.pages);
        std::string notices;
        for (const std::string& notice : document->notices())
            notices += notice + "\n";
        EXPECT_EQ(document->notices().size(), c.says.size()) << notices;
        for (const char* part : c.says)
            EXPECT_NE(notices.find(part), std::string::npos) << notices;
        for (int index : c.damaged) {
            try {
                document->loadPage(index);
                ADD_FAILURE() << "page index " << index << " loaded";
            } catch (const HostException& e) {
                EXPECT_EQ(e.code(), HostError::damagedPage);
                const std::string message = e.what();
                EXPECT_NE(message.find("page " + std::to_string(index + 1) + ": "), std::string::npos)
                    << message;
                EXPECT_NE(message.find(c.damage), std::string::npos) << message;
            }
        }
        EXPECT_NO_THROW(document->loadPage(0));
    }
}

// Opening from memory reads the same document; saving into memory gives the same bytes as to a file.
TEST(PdfPageTree, opensFromAndSavesToMemory) {
    const std::string bytes = kalvet_test::readBytes(fixture("mixed.pdf"));
    auto document = host::openPdfDocumentFromBytes(bytes, "mixed in memory");
    auto* pdf = static_cast<host::PdfDocument*>(document.get());
    EXPECT_EQ(document->pageCount(), 7);
    document->setBox(0, "CropBox", kalvet_test::fixedRect({20, 30, 592, 762}));
    const std::string saved = pdf->saveToBytes(host::SaveMode::incremental);
    ASSERT_GT(saved.size(), bytes.size());
    EXPECT_EQ(saved.compare(0, bytes.size(), bytes), 0);
    const kalvet_test::TempFolder folder;
    document->save(folder.join("out.pdf"), host::SaveMode::incremental);
    EXPECT_EQ(kalvet_test::readBytes(folder.join("out.pdf")), saved);
    try {
        host::openPdfDocumentFromBytes("not a PDF at all", "garbage");
        ADD_FAILURE() << "opened garbage";
    } catch (const HostException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("garbage: ", 0), 0u) << e.what();
    }
}

} // namespace
