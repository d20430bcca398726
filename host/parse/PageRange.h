// Page ranges as qpdf reads them: "1-3,7,z", "r1" for the last page, "r3-r1" for the last three,
// "5-2" backwards, and ":odd" or ":even" at the end of the list to keep the pages at odd or even
// places of it.
#pragma once

#include <string>
#include <vector>

namespace cli {

// True when `text` is a page range in that syntax, whatever the document; otherwise the reason in
// `error`. Used to refuse a mistake before any file is opened.
bool pageRangeIsWellFormed(const std::string& text, std::string& error);

// The pages `text` names in a document of `pageCount` pages, counted from 0, in the order written
// (a page named twice is listed twice). False with the reason in `error` when the text is malformed or
// names a page the document does not have.
bool resolvePageRange(const std::string& text, int pageCount, std::vector<int>& pages, std::string& error);

// "2-4, 7" for pages 2, 3, 4 and 7 (counted from 0 in `pages`, sorted), as people count them.
std::string rangesText(const std::vector<int>& pages);
// "page 7" or "pages 2-4, 7", in the user's language.
std::string pagesText(const std::vector<int>& pages);

} // namespace cli
