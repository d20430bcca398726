// The host call helpers against the real host, on a real PDF file through MuPDF.
#include "acro/AcroHelpers.h"
#include "host/pdf/PdfDocument.h"
#include "sdk/HostCalls.h"
#include "tests/acro/HostBoundHelpers.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

const CosObj kUntouched = {reinterpret_cast<void*>(0x5a5a), 0x5a5a};
constexpr ASInt32 kUntouchedType = -77;

// The same presence test through MuPDF on a real file: a page's content stream answers for its
// dictionary, and a box held by the parent node is absent on the page.
TEST(AcroHelpersPdf, GetKeyValueOnARealPageTree) {
    host::Host hostApp;
    kalvet_test::bindPluginTables(hostApp);
    host::HostWindow* window = hostApp.openDocument(
        host::openPdfDocument(kalvet_test::fixture("inherited-trimbox.pdf")), "inherited");
    PDPage page = PDDocAcquirePage(reinterpret_cast<PDDoc>(window->document), 0);
    CosObj pageObj = PDPageGetCosObj(page);

    EXPECT_EQ(getKeyValue(pageObj, "TrimBox", nullptr, nullptr), kKeyAbsent);
    CosObj contents = kUntouched;
    ASSERT_EQ(getKeyValue(pageObj, "Contents", &contents, nullptr), kKeyFound);
    ASSERT_EQ(CosObjGetType(contents), CosStream);
    ASInt32 type = kUntouchedType;
    EXPECT_EQ(getKeyValue(contents, "Length", nullptr, &type), kKeyFound);
    EXPECT_EQ(type, CosInteger);
    CosObj parent = kUntouched;
    ASSERT_EQ(getKeyValue(pageObj, "Parent", &parent, nullptr), kKeyFound);
    EXPECT_EQ(getKeyValue(parent, "TrimBox", nullptr, nullptr), kKeyFound);
    PDPageRelease(page);
}

} // namespace
