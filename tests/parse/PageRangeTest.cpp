// Page ranges as qpdf reads them (--pages): the pages each range names in a document, in the order
// written, and the message each mistake gets; and the ranges written back for people.
#include "ParseTestSupport.h"

#include "host/parse/PageRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using parse_test::GermanCatalogue;

// Pages as people count them, from 1, for readable tables; the reader counts from 0.
std::vector<int> fromOne(const std::vector<int>& pages) {
    std::vector<int> counted;
    for (int page : pages)
        counted.push_back(page - 1);
    return counted;
}

TEST(PageRange, EachRangeNamesItsPagesInTheOrderWritten) {
    const struct {
        const char* text;
        int pageCount;
        std::vector<int> pages; // from 1
    } cases[] = {
        {"1-3,7,z", 10, {1, 2, 3, 7, 10}},
        {"z", 1, {1}},
        {"r1", 10, {10}},
        {"r10", 10, {1}},
        {"r3-r1", 10, {8, 9, 10}},
        {"5-2", 10, {5, 4, 3, 2}},
        {"z-r3", 10, {10, 9, 8}},
        {"3,3", 10, {3, 3}},
        {"007", 10, {7}},
        {"1-10:odd", 10, {1, 3, 5, 7, 9}},
        {"1-10:even", 10, {2, 4, 6, 8, 10}},
        // :odd and :even count the places of the whole list, across its ranges.
        {"1-3,7-8:even", 10, {2, 7}},
        {"z-1:odd", 5, {5, 3, 1}},
        {"1:even", 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> pages = {99}; // replaced, not added to
        std::string error;
        ASSERT_TRUE(cli::resolvePageRange(c.text, c.pageCount, pages, error)) << error;
        EXPECT_EQ(pages, fromOne(c.pages));
        EXPECT_TRUE(cli::pageRangeIsWellFormed(c.text, error)) << error;
    }
}

// A range that is malformed is refused before any file is opened, and by the same words when a
// document is read; a range naming a page the document lacks is well formed, and refused with the
// document.
TEST(PageRange, EachMistakeGetsItsMessage) {
    const std::string syntax =
        " is no page range (write them as 1-3,7,z or r1; :odd or :even may end the list)";
    const struct {
        const char* text;
        int pageCount;
        bool wellFormed;
        std::string message;
    } cases[] = {
        {"", 10, false, "--pages wants a page range such as 1-3,7,z"},
        {"0", 10, false, "--pages: 0" + syntax},
        {"1-", 10, false, "--pages: 1-" + syntax},
        {"-3", 10, false, "--pages: -3" + syntax},
        {"a", 10, false, "--pages: a" + syntax},
        {" 1", 10, false, "--pages:  1" + syntax},
        {"1-3,,7", 10, false, "--pages: 1-3,,7" + syntax},
        {"1-3,", 10, false, "--pages: 1-3," + syntax},
        {"2,x4", 10, false, "--pages: x4" + syntax},
        {"1-3:odd,5", 10, false, "--pages: 1-3:odd" + syntax},
        {":odd", 10, false, "--pages: :odd" + syntax},
        {"1-3:all", 10, false, "--pages: 1-3:all" + syntax},
        {"rz", 10, false, "--pages: rz" + syntax},
        {"21474836480", 10, false, "--pages: 21474836480" + syntax},
        {"11", 10, true, "--pages: 11 names a page the document does not have (it has 10 pages)"},
        {"r11", 10, true, "--pages: r11 names a page the document does not have (it has 10 pages)"},
        {"1-3,2-12", 10, true, "--pages: 2-12 names a page the document does not have (it has 10 pages)"},
        {"2147483648", 10, true,
         "--pages: 2147483648 names a page the document does not have (it has 10 pages)"},
        {"2", 1, true, "--pages: 2 names a page the document does not have (it has 1 page)"},
        {"z", 0, true, "--pages: z names a page the document does not have (it has 0 pages)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> pages;
        std::string error;
        EXPECT_FALSE(cli::resolvePageRange(c.text, c.pageCount, pages, error));
        EXPECT_EQ(error, c.message);
        std::string syntaxError;
        EXPECT_EQ(cli::pageRangeIsWellFormed(c.text, syntaxError), c.wellFormed);
        EXPECT_EQ(syntaxError, c.wellFormed ? "" : c.message);
    }
}

// The first mistake of a list is the one told: with a document, a page it lacks may come before a
// malformed range, which the command line has refused before any file was opened.
TEST(PageRange, TheFirstMistakeIsTold) {
    std::vector<int> pages;
    std::string error;
    EXPECT_FALSE(cli::resolvePageRange("r13,?7,z", 10, pages, error));
    EXPECT_EQ(error, "--pages: r13 names a page the document does not have (it has 10 pages)");
    EXPECT_FALSE(cli::pageRangeIsWellFormed("r13,?7,z", error));
    EXPECT_EQ(error,
              "--pages: ?7 is no page range (write them as 1-3,7,z or r1; :odd or :even may end the list)");
}

TEST(PageRange, MessagesSpeakTheUsersLanguage) {
    GermanCatalogue german;
    ASSERT_TRUE(german.loaded);
    std::vector<int> pages;
    std::string error;
    EXPECT_FALSE(cli::resolvePageRange("3-12", 10, pages, error));
    EXPECT_EQ(error, "--pages: 3-12 nennt eine Seite, die das Dokument nicht hat (es hat 10 Seiten)");
    EXPECT_EQ(cli::pagesText({0}), "Seite 1");
}

// The pages a command names in its messages: runs of consecutive pages as ranges.
TEST(PageRange, PagesAreWrittenBackAsRanges) {
    const struct {
        std::vector<int> pages; // from 1
        const char* ranges;
        const char* text;
    } cases[] = {
        {{7}, "7", "page 7"},
        {{2, 3, 4, 7}, "2-4, 7", "pages 2-4, 7"},
        {{1, 3, 5}, "1, 3, 5", "pages 1, 3, 5"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "1-10", "pages 1-10"},
        {{9, 10, 12, 13}, "9-10, 12-13", "pages 9-10, 12-13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ranges);
        EXPECT_EQ(cli::rangesText(fromOne(c.pages)), c.ranges);
        EXPECT_EQ(cli::pagesText(fromOne(c.pages)), c.text);
    }
    EXPECT_EQ(cli::rangesText({}), "");
}

} // namespace
