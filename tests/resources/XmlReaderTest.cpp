// The element reader on small texts: one table of cases for both builds. getXMLString is checked
// everywhere; getXMLData, which the macOS build alone has, against the same cases.
#include "foundation/MyAlloc.h"
#include "resources/XmlReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct ElementCase {
    std::string name;
    std::string buffer;
    std::string tag;
    std::optional<std::string> text; // from getXMLString; none: result 0 and `out` untouched
    std::optional<std::string> data; // from getXMLData; none: null
};

void PrintTo(const ElementCase& c, std::ostream* os) {
    *os << c.name;
}

// `length` bytes of text: the digits over and over.
std::string digits(size_t length) {
    std::string text;
    while (text.size() < length)
        text += "0123456789";
    return text.substr(0, length);
}

std::string element(const std::string& tag, const std::string& text) {
    return "<" + tag + ">" + text + "</" + tag + ">";
}

std::vector<ElementCase> elementCases() {
    std::vector<ElementCase> cases = {
        {"ExactName", "<strings><ok>OK</ok></strings>", "ok", "OK", "OK"},
        {"NameInCapitals", "<ok>OK</ok>", "OK", "OK", "OK"},
        {"TagsInMixedCase", "<Ok>Yes</oK>", "oK", "Yes", "Yes"},
        {"OtherBytesExact",
         "<gr\xC3\xB6\xC3\x9F"
         "e>1</gr\xC3\xB6\xC3\x9F"
         "e>",
         "GR\xC3\x96\xC3\x9F"
         "E",
         {},
         {}},
        {"NonAsciiNameAsWritten",
         "<gr\xC3\xB6\xC3\x9F"
         "e>1</gr\xC3\xB6\xC3\x9F"
         "e>",
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         "1", "1"},
        {"FirstElementWins", "<a>1</a><a>2</a>", "a", "1", "1"},
        {"FirstEndTagEnds", "<a><a>x</a></a>", "a", "<a>x", "<a>x"},
        {"LongerNameNotMatched", "<ab>1</ab><a>2</a>", "a", "2", "2"},
        {"EndTagInOtherCase", "<t>x</T>", "t", "x", "x"},
        {"EntityAsWritten", "<t>A &amp; B</t>", "t", "A &amp; B", "A &amp; B"},
        {"WhiteSpaceKept", "<t>  two\n lines </t>", "t", "  two\n lines ", "  two\n lines "},
        {"CdataAndCommentAsWritten", "<t><![CDATA[x]]><!-- c --></t>", "t", "<![CDATA[x]]><!-- c -->",
         "<![CDATA[x]]><!-- c -->"},
        {"NestedMarkupAsWritten", "<t>a <b>bold</b></t>", "t", "a <b>bold</b>", "a <b>bold</b>"},
        {"AfterMarkAndDeclaration", "\xEF\xBB\xBF<?xml version=\"1.0\"?><strings><t>x</t></strings>", "t",
         "x", "x"},
        {"EmptyElement", "<t></t>", "t", "", ""},
        {"MissingElement", "<u>x</u>", "t", {}, {}},
        {"MissingEndTag", "<t>x", "t", {}, {}},
        {"EndTagOnlyBeforeStart", "</t><t>x", "t", {}, {}},
        {"StartTagWithAttributes", "<t id=\"1\">x</t>", "t", {}, {}},
        {"SpaceBeforeClose", "<t >x</t>", "t", {}, {}},
        {"EmptyElementTag", "<t/>", "t", {}, {}},
        {"EmptyTagName", "<>x</>", "", {}, {}},
        {"Text250Whole", element("t", digits(250)), "t", digits(250), digits(250)},
        {"Text251Cut", element("t", digits(251)), "t", digits(250), digits(251)},
        {"Text300Cut", element("t", digits(300)), "t", digits(250), digits(300)},
        // getXMLData closes a tag written with attribute text by the end tag of its first word.
        {"AttributeTextInTag", "<t id=1>x</t>", "t id=1", {}, "x"},
    };
    // Names up to 64 characters are looked for; getXMLData's end tag holds a name of at most 60
    // and refuses a longer one instead of cutting it.
    for (size_t length : {60, 61, 62, 63, 64}) {
        std::string tag(length, 'k');
        std::optional<std::string> data;
        if (length <= 60)
            data = "x";
        cases.push_back({"Tag" + std::to_string(length), element(tag, "x"), tag, "x", data});
    }
    const std::string tag65(65, 'k');
    cases.push_back({"Tag65", element(tag65, "x"), tag65, {}, {}});
    // A 64-character tag whose first word is short has a short end tag; one whose first word is
    // 61 characters has none that fits.
    const std::string spaced64 = "k " + std::string(62, 'a');
    cases.push_back({"Tag64ShortFirstWord", "<" + spaced64 + ">x</k>", spaced64, {}, "x"});
    const std::string word61 = std::string(61, 'k') + " id";
    cases.push_back(
        {"Tag64LongFirstWord", "<" + word61 + ">x</" + std::string(61, 'k') + ">", word61, {}, {}});
    return cases;
}

class ElementTest : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementTest, getXMLStringCopiesAtMost250Bytes) {
    const ElementCase& c = GetParam();
    // Exactly the 251 bytes a caller must provide, filled so that a write shows.
    std::vector<char> out(251, 'U');
    out.back() = '\0';
    const std::vector<char> before = out;

    int copied = getXMLString(c.buffer.c_str(), c.tag.c_str(), out.data(), out.size());

    if (c.text) {
        EXPECT_EQ(copied, static_cast<int>(c.text->size()));
        EXPECT_EQ(std::string(out.data()), *c.text);
    } else {
        EXPECT_EQ(copied, 0);
        EXPECT_EQ(out, before);
    }
}

#if defined(KALVET_PLATFORM_MAC)
TEST_P(ElementTest, getXMLDataCopiesTheWholeText) {
    const ElementCase& c = GetParam();
    char* data = getXMLData(c.buffer.c_str(), c.tag.c_str());
    if (c.data) {
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(data), *c.data);
        // Two zero bytes follow the text (the block is the text's length + 2).
        EXPECT_EQ(data[c.data->size() + 1], '\0');
    } else {
        EXPECT_EQ(data, nullptr);
    }
    myfree(data);
}
#endif

INSTANTIATE_TEST_SUITE_P(Cases, ElementTest, ::testing::ValuesIn(elementCases()),
                         [](const ::testing::TestParamInfo<ElementCase>& test) { return test.param.name; });

TEST(ElementReader, NullBufferFindsNothing) {
    char out[251] = "untouched";
    EXPECT_EQ(getXMLString(nullptr, "ok", out, sizeof out), 0);
    EXPECT_STREQ(out, "untouched");
#if defined(KALVET_PLATFORM_MAC)
    EXPECT_EQ(getXMLData(nullptr, "ok"), nullptr);
#endif
}

} // namespace
