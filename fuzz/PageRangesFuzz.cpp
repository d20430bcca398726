// Fuzzes the reader of page ranges (--pages): the input's first byte is the page count of a document
// (0 to 255), the rest the range as typed. Besides what the sanitizers find, each input checks what
// must always hold:
// - a range is refused exactly when there is a reason, which is never empty;
// - a malformed range is refused with a document too, for its first mistake: the same words as before
//   any file is opened, or a page the document lacks named earlier in the list; a range read with a
//   document is well formed;
// - the pages a range names are pages of the document, and nothing is named by a refused range;
// - the pages named, written back as ranges (as messages show them), name the same pages again.
#include "fuzz/FuzzSupport.h"
#include "host/parse/PageRange.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <string>
#include <vector>

const char kFuzzTargetName[] = "page ranges";

namespace {

// The pages, sorted, each once.
std::vector<int> distinct(std::vector<int> pages) {
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

// What rangesText writes ("2-4, 7") as a range to type again ("2-4,7").
std::string typed(const std::string& ranges) {
    std::string text;
    for (char c : ranges)
        if (c != ' ')
            text += c;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int pageCount = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string syntaxError;
    const bool wellFormed = cli::pageRangeIsWellFormed(text, syntaxError);
    require(wellFormed == syntaxError.empty(), "a range is refused without a reason, or read with one");

    std::vector<int> pages;
    std::string error;
    const bool resolved = cli::resolvePageRange(text, pageCount, pages, error);
    require(resolved == error.empty(), "a range is refused without a reason, or read with one");
    if (!wellFormed)
        require(!resolved && (error == syntaxError ||
                              error.find(" names a page the document does not have ") != std::string::npos),
                "a malformed range is refused with a document for another reason");
    if (!resolved) {
        require(pages.empty(), "a refused range names pages");
        return 0;
    }
    require(wellFormed, "a range read with a document is malformed without one");
    for (int page : pages)
        require(page >= 0 && page < pageCount, "a range names a page the document does not have");

    const std::vector<int> named = distinct(pages);
    if (named.empty())
        return 0; // ":even" of a single page names none, and no range is written for none
    const std::string again = typed(cli::rangesText(named));
    std::vector<int> reread;
    std::string rereadError;
    require(cli::resolvePageRange(again, pageCount, reread, rereadError),
            "the pages written back are refused");
    require(reread == named, "the pages written back name other pages");
    return 0;
}
