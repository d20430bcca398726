// The host call helpers against the real host, on in-memory documents.
#include "acro/AcroHelpers.h"
#include "host/memory/MemoryDocument.h"
#include "sdk/HostCalls.h"
#include "tests/acro/HostBoundHelpers.h"

#include <gtest/gtest.h>

using host::MemoryDocument;

namespace {

// Each test starts from the fixture's memory document: a pages node that holds a TrimBox, and
// beneath it a page with an array, an integer, a string and a stream that has a Length. The
// plug-in's tables are bound to a fresh host, and the tests check getKeyValue's result codes and
// out-parameters, plus what redrawPageView, avPageViewGetPage and avMenuAddSeparator leave in the
// host's trace, counts and menus. kUntouched and kUntouchedType are values the tests preset in the
// out-parameters, so a test can see whether a call wrote to them.
const CosObj kUntouched = {reinterpret_cast<void*>(0x5a5a), 0x5a5a};
constexpr ASInt32 kUntouchedType = -77;

// Two handles count as the same object only when both store and id match.
bool sameObject(CosObj a, CosObj b) {
    return a.store == b.store && a.id == b.id;
}

// Each test gets its own host and document, built anew in SetUp.
class AcroHelpers : public testing::Test {
  protected:
    // The tables are bound first, so that the plug-in's host calls in the tests reach this test's
    // host.
    void SetUp() override {
        kalvet_test::bindPluginTables(hostApp);
        auto backend = std::make_unique<MemoryDocument>();
        // The raw pointer is taken before std::move hands the backend over to hostApp.
        doc = backend.get();
        node = doc->addPagesNode(doc->root());
        // The TrimBox sits on the parent node only, so a lookup on the page shows whether
        // getKeyValue looks past the object's own entries.
        MemoryDocument::put(node, "TrimBox", doc->newRect(0, 0, 10, 10));
        page = doc->addPage(node);
        MemoryDocument::put(page, "BleedBox", doc->newRect(1, 2, 3, 4));
        MemoryDocument::put(page, "Rotate", doc->newInteger(90));
        MemoryDocument::put(page, "Title", doc->newString("t"));
        MemoryDocument::Object* stream = doc->newStream();
        MemoryDocument::put(stream, "Length", doc->newInteger(12));
        MemoryDocument::put(page, "Contents", stream);
        window = hostApp.openDocument(std::move(backend), "memory");
    }

    CosObj cos(MemoryDocument::Object* object) { return doc->cosObjOf(object); }

    host::Host hostApp;
    MemoryDocument* doc = nullptr;
    MemoryDocument::Object* node = nullptr;
    MemoryDocument::Object* page = nullptr;
    host::HostWindow* window = nullptr;
};

// Every kind that is neither a dictionary nor a stream, the null object included, must give
// kNotADictionary and leave both out-parameters as they were.
TEST_F(AcroHelpers, GetKeyValueRefusesEverythingButDictionariesAndStreams) {
    struct Case {
        const char* what;
        CosObj obj;
    };
    const Case cases[] = {{"array", cos(MemoryDocument::get(page, "BleedBox"))},
                          {"name", cos(MemoryDocument::get(page, "Type"))},
                          {"number", cos(MemoryDocument::get(page, "Rotate"))},
                          {"string", cos(MemoryDocument::get(page, "Title"))},
                          {"null", CosObj{nullptr, 0}}};
    for (const Case& c : cases) {
        CosObj value = kUntouched;
        ASInt32 type = kUntouchedType;
        EXPECT_EQ(getKeyValue(c.obj, "Type", &value, &type), kNotADictionary) << c.what;
        EXPECT_TRUE(sameObject(value, kUntouched)) << c.what;
        EXPECT_EQ(type, kUntouchedType) << c.what;
    }
}

// A key the page lacks, or holds only through its parent, gives kKeyAbsent and writes nothing into
// the out-parameters.
TEST_F(AcroHelpers, GetKeyValueFindsOnlyTheObjectsOwnEntries) {
    CosObj value = kUntouched;
    ASInt32 type = kUntouchedType;
    EXPECT_EQ(getKeyValue(cos(page), "NoSuchKey", &value, &type), kKeyAbsent);
    EXPECT_EQ(getKeyValue(cos(page), "TrimBox", &value, &type), kKeyAbsent); // held by the parent node only
    EXPECT_TRUE(sameObject(value, kUntouched));
    EXPECT_EQ(type, kUntouchedType);
    EXPECT_EQ(getKeyValue(cos(node), "TrimBox", nullptr, nullptr), kKeyFound);
}

// Either out-parameter may be null while the other is still filled in.
TEST_F(AcroHelpers, GetKeyValueReportsTypeAndValueEachAlone) {
    ASInt32 type = kUntouchedType;
    EXPECT_EQ(getKeyValue(cos(page), "BleedBox", nullptr, &type), kKeyFound);
    EXPECT_EQ(type, CosArray);

    CosObj value = kUntouched;
    EXPECT_EQ(getKeyValue(cos(page), "Rotate", &value, nullptr), kKeyFound);
    EXPECT_TRUE(sameObject(value, cos(MemoryDocument::get(page, "Rotate"))));
}

// The stream's keys are found like a dictionary's: Length is there, Filter is not.
TEST_F(AcroHelpers, GetKeyValueSearchesAStreamLikeItsDictionary) {
    CosObj stream = cos(MemoryDocument::get(page, "Contents"));
    ASInt32 type = kUntouchedType;
    EXPECT_EQ(getKeyValue(stream, "Length", nullptr, &type), kKeyFound);
    EXPECT_EQ(type, CosInteger);
    EXPECT_EQ(getKeyValue(stream, "Filter", nullptr, nullptr), kKeyAbsent);
}

// A null view must cause no host call at all; a real view causes exactly one invalidation, of the
// whole view.
TEST_F(AcroHelpers, RedrawPageViewInvalidatesTheWholeViewAndIgnoresNull) {
    hostApp.trace().clear();
    redrawPageView(nullptr);
    EXPECT_TRUE(hostApp.trace().entries().empty());

    redrawPageView(reinterpret_cast<AVPageView>(&window->pageView));
    ASSERT_EQ(hostApp.trace().entries().size(), 1u);
    EXPECT_EQ(hostApp.trace().entries()[0].operation, "AVPageViewInvalidateRect");
    EXPECT_EQ(hostApp.trace().entries()[0].detail, "whole view");
    EXPECT_EQ(window->pageView.invalidations, 1);
}

// An acquired count of 0 shows that the helper hands back the view's own page without acquiring
// it.
TEST_F(AcroHelpers, AvPageViewGetPageHandsBackTheViewsPage) {
    window->pageView.pageNum = 0;
    PDPage viewPage = avPageViewGetPage(reinterpret_cast<AVPageView>(&window->pageView));
    ASSERT_NE(viewPage, nullptr);
    EXPECT_TRUE(sameObject(PDPageGetCosObj(viewPage), cos(page)));
    EXPECT_EQ(window->document->counts.acquired, 0); // the view's page is not the plug-in's to release
}

// With Undo and Redo already in the menu, the separator must become the third and last item.
TEST_F(AcroHelpers, SeparatorGoesAfterTheLastItem) {
    host::HostMenu* edit = hostApp.menuByName("Edit");
    AVMenu menu = reinterpret_cast<AVMenu>(edit);
    for (const char* name : {"Undo", "Redo"})
        AVMenuAddMenuItem(menu, AVMenuItemNew(name, name, nullptr, false, 0, 0, nullptr, gExtensionID),
                          APPEND_MENUITEM);
    avMenuAddSeparator(menu);

    ASSERT_EQ(edit->items.size(), 3u);
    host::HostMenuItem* separator = edit->items.back();
    EXPECT_EQ(separator->title, "-");
    EXPECT_EQ(separator->name, "");
    EXPECT_EQ(separator->flags, 0);
    EXPECT_EQ(separator->shortcut, 0);
    EXPECT_EQ(separator->submenu, nullptr);
    EXPECT_EQ(separator->owner, gExtensionID);
    EXPECT_EQ(separator->pluginReferences, 0); // released right after it was added
}

} // namespace
