// The Windows loader builds the resource name in a 256-byte field: a name that fits is found, one
// that does not is refused, never cut to the name of another resource.
#include "../TestTables.h"

#include "foundation/MyAlloc.h"
#include "resources/StringTable.h"
#include "resources/XmlReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ResourceNameCase {
    std::string name;
    std::string resource;
    const char* suffix;
    const char* table; // the text of the found resource's element "table"; null: none found
};

void PrintTo(const ResourceNameCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kLetters253(253, 'A');
const std::string kLetters254(254, 'A');

const ResourceNameCase kResourceNameCases[] = {
    {"FillsTheField", kLetters253, "_E", "name fits"},
    {"FillsTheFieldWithoutSuffix", kLetters253 + "_E", nullptr, "name fits"},
    {"ShortSuffixFills", kLetters254, "_", "cut name"},
    {"OneOverIsRefused", kLetters254, "_E", nullptr},
    {"OneOverWithoutSuffixIsRefused", kLetters254 + "_E", nullptr, nullptr},
};

class ResourceNameTest : public TablesCaseTest<ResourceNameCase> {};

TEST_P(ResourceNameTest, NameFitsOrIsRefused) {
    const ResourceNameCase& c = GetParam();
    ASSERT_TRUE(useTables(Tables::Test));
    char* data = getResourceData(c.resource.c_str(), c.suffix, "xml");
    if (c.table != nullptr) {
        ASSERT_NE(data, nullptr);
        char table[251] = "";
        getXMLString(data, "table", table, sizeof table);
        EXPECT_STREQ(table, c.table);
    } else {
        EXPECT_EQ(data, nullptr);
    }
    myfree(data);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResourceNameTest, ::testing::ValuesIn(kResourceNameCases), CaseName());

} // namespace
