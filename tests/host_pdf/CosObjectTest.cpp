// Cos objects handed out by the backend: their types and their dictionary entries.
#include "TestSupport.h"

#include "host/core/HostException.h"

#include <gtest/gtest.h>

using host::HostError;
using host::HostException;
using kalvet_test::fixture;
using kalvet_test::open;

namespace {

// Each entry's type comes from objectType on what dictGet returns; the case list expects an
// indirect value to come back as the object it refers to, and both a key holding null and a key
// the page lacks to give CosNull.
TEST(PdfCosObject, typesOfPageEntries) {
    const auto document = open(fixture("cos-types.pdf"));
    const CosObj page = document->pageObject(0);
    // A handed-out object's store points at the backend that made it, which is how calls can tell
    // its owning document apart.
    EXPECT_EQ(page.store, static_cast<host::DocumentBackend*>(document.get()));
    EXPECT_EQ(document->objectType(page), CosDict);

    const struct {
        const char* key;
        CosType type;
    } cases[] = {
        {"MediaBox", CosArray},     {"Type", CosName},          {"Rotate", CosInteger},
        {"UserUnit", CosFixed},     {"KalvetFlag", CosBoolean}, {"KalvetLabel", CosString},
        {"KalvetNothing", CosNull}, {"KalvetAbsent", CosNull},  {"KalvetIndirect", CosInteger},
        {"Resources", CosDict},     {"Parent", CosDict},        {"Contents", CosStream},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // dictGet does not throw for a missing key; it returns the null object, which the check
        // below tells apart by its zero fields.
        const CosObj value = document->dictGet(page, c.key);
        EXPECT_EQ(document->objectType(value), c.type);
        // The null object, and only it, has both fields zero.
        EXPECT_EQ(value.store == nullptr && value.id == 0, c.type == CosNull);
    }
}

// The fixture keeps TrimBox and MediaBox on the parent /Pages node only, so a page reports them
// unknown: dictKnown and dictGet look at the dictionary's own entries and do not follow /Parent.
TEST(PdfCosObject, aDictionaryKnowsOnlyItsOwnEntries) {
    const auto document = open(fixture("inherited-trimbox.pdf"));
    const CosObj page = document->pageObject(0);
    const CosObj parent = document->dictGet(page, "Parent");
    const struct {
        const char* key;
        bool onPage;
        bool onParent;
    } cases[] = {
        {"TrimBox", false, true},  {"MediaBox", false, true}, {"Type", true, true},
        {"Contents", true, false}, {"Kids", false, true},     {"Missing", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(document->dictKnown(page, c.key), c.onPage);
        EXPECT_EQ(document->dictKnown(parent, c.key), c.onParent);
        // An entry the page lacks comes back with id zero, so a nonzero id stands for presence
        // here.
        EXPECT_EQ(document->dictGet(page, c.key).id != 0, c.onPage);
    }
}

// A key whose value is the null object counts as unknown, while a present boolean is known.
TEST(PdfCosObject, aNullEntryIsNotKnown) {
    const auto document = open(fixture("cos-types.pdf"));
    const CosObj page = document->pageObject(0);
    EXPECT_FALSE(document->dictKnown(page, "KalvetNothing"));
    EXPECT_TRUE(document->dictKnown(page, "KalvetFlag"));
}

// On a stream, dictKnown and dictGet answer for the stream's dictionary; this fixture's content
// stream has /Length but no /Filter.
TEST(PdfCosObject, aStreamAnswersForItsDictionary) {
    const auto document = open(fixture("own-trimbox.pdf"));
    const CosObj contents = document->dictGet(document->pageObject(0), "Contents");
    ASSERT_EQ(document->objectType(contents), CosStream);
    EXPECT_TRUE(document->dictKnown(contents, "Length"));
    EXPECT_FALSE(document->dictKnown(contents, "Filter"));
    EXPECT_EQ(document->objectType(document->dictGet(contents, "Length")), CosInteger);
}

// Non-dictionaries, the null object, a page from another opened document and an id one past the
// page's are all refused with badParameter.
TEST(PdfCosObject, dictionaryCallsRefuseWhatIsNotADictionary) {
    const auto document = open(fixture("cos-types.pdf"));
    const auto other = open(fixture("cos-types.pdf"));
    const CosObj page = document->pageObject(0);
    const struct {
        const char* label;
        CosObj obj;
    } cases[] = {
        {"array", document->dictGet(page, "MediaBox")},
        {"name", document->dictGet(page, "Type")},
        {"integer", document->dictGet(page, "Rotate")},
        {"null object", CosObj{nullptr, 0}},
        {"another document's page", other->pageObject(0)},
        {"an id never handed out", CosObj{page.store, page.id + 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            // The result is ignored; reaching ADD_FAILURE means the call did not throw.
            document->dictKnown(c.obj, "Type");
            ADD_FAILURE() << "no exception";
        } catch (const HostException& e) {
            EXPECT_EQ(e.code(), HostError::badParameter) << e.what();
        }
        EXPECT_THROW(document->dictGet(c.obj, "Type"), HostException);
    }
    // objectType answers CosNull for the null object, but still refuses an id it never handed out.
    try {
        document->objectType(CosObj{page.store, page.id + 1});
        ADD_FAILURE() << "no exception";
    } catch (const HostException& e) {
        EXPECT_EQ(e.code(), HostError::badParameter) << e.what();
    }
    // An empty key and a null key pointer are refused as well.
    EXPECT_THROW(document->dictKnown(page, ""), HostException);
    EXPECT_THROW(document->dictKnown(page, nullptr), HostException);
}

// An object handed out stays valid after the entry it came from is replaced.
TEST(PdfCosObject, handedOutObjectsOutliveTheirEntry) {
    // setBox puts a new TrimBox object in the page, while the old one, held by id, still answers
    // as an array.
    const auto document = open(fixture("own-trimbox.pdf"));
    const CosObj page = document->pageObject(0);
    const CosObj oldBox = document->dictGet(page, "TrimBox");
    document->setBox(0, "TrimBox", ASFixedRect{0, 5 * fixedOne, 5 * fixedOne, 0});
    EXPECT_EQ(document->objectType(oldBox), CosArray);
    EXPECT_NE(document->dictGet(page, "TrimBox").id, oldBox.id);
}

} // namespace
