/*
 * Parses page ranges in one pass over the text, shared by a syntax-only check and a resolution
 * against a known page count, and turns page lists back into text for messages. readRanges strips
 * a trailing parity suffix, then reads comma-separated items of one or two ends through
 * readNumber. When a page count is given, each item is resolved to pages counted from 0 in its
 * written direction, and the parity filter is applied to the whole list only after every item has
 * succeeded. rangesText and pagesText go the other way, folding runs of consecutive pages into
 * "a-b".
 */
#include "PageRange.h"

#include "host/core/Translation.h"

#include <cctype>
#include <climits>

namespace cli {

using host::formatted;
using host::translated;
using host::translatedPlural;

namespace {

// One end of a range: page N from the front, or from the back with "r", or "z" (the last).
struct PageNumber {
    // 1 for "z", which is the first page counted from the end.
    long value = 0;
    bool fromEnd = false;
};

bool readNumber(const std::string& text, size_t& at, PageNumber& number) {
    number = PageNumber();
    if (at < text.size() && text[at] == 'z') {
        ++at;
        number.value = 1;
        number.fromEnd = true;
        return true;
    }
    if (at < text.size() && text[at] == 'r') {
        ++at;
        number.fromEnd = true;
    }
    const size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Checked before each digit so that the value stays far within a long; a number such as
        // 9999999999 is refused as malformed.
        if (number.value > INT_MAX / 10)
            return false;
        number.value = number.value * 10 + (text[at] - '0');
        ++at;
    }
    // False when no digit follows ("r", "", ",") or when the number is 0, so "0" and "r0" are
    // malformed.
    return at > start && number.value >= 1;
}

// Reads the ranges of `text`; with pageCount < 0 only the syntax is checked. As qpdf reads them, ":odd"
// or ":even" may end the whole list and keeps the pages at odd or even places of it, counted over all
// its ranges; anywhere else it is a mistake.
bool readRanges(const std::string& text, long pageCount, std::vector<int>* pages, std::string& error) {
    if (text.empty()) {
        error = translated("--pages wants a page range such as 1-3,7,z");
        return false;
    }
    std::string list = text;
    int parity = 0; // 1 odd, 2 even
    const size_t colon = text.rfind(':');
    // The suffix is compared up to the end of the text, so it counts only when nothing follows it;
    // a colon anywhere else stays in the list and fails there as a stray character.
    if (colon != std::string::npos && (text.compare(colon, std::string::npos, ":odd") == 0 ||
                                       text.compare(colon, std::string::npos, ":even") == 0)) {
        parity = text[colon + 1] == 'o' ? 1 : 2;
        list = text.substr(0, colon);
    }
    std::vector<int> named;
    size_t at = 0;
    while (true) {
        const size_t itemStart = at;
        PageNumber first, last;
        bool ok = readNumber(list, at, first);
        last = first;
        if (ok && at < list.size() && list[at] == '-') {
            ++at;
            ok = readNumber(list, at, last);
        }
        const size_t end = list.find(',', itemStart);
        // The item's own text for the error message, up to its comma or, when there is none, to
        // the end of the list (npos as the length).
        const std::string item = list.substr(itemStart, end == std::string::npos ? end : end - itemStart);
        // An item must end at a comma or at the end, so "1-3x" fails here. An empty item, as in
        // "1,,2" or a trailing "1,", gives an empty `item`, and the whole text is quoted instead.
        if (!ok || (at < list.size() && list[at] != ',')) {
            error =
                formatted(translated("--pages: {1} is no page range (write them as 1-3,7,z or r1; :odd or "
                                     ":even may end the list)"),
                          {item.empty() ? text : item});
            return false;
        }
        if (pageCount >= 0) {
            auto resolve = [pageCount](const PageNumber& n) {
                // r1 and z resolve to pageCount and rN to pageCount + 1 - N: with 10 pages,
                // "r3-r1" is 8-10.
                return n.fromEnd ? pageCount + 1 - n.value : n.value;
            };
            const long from = resolve(first), to = resolve(last);
            if (from < 1 || from > pageCount || to < 1 || to > pageCount) {
                error = formatted(
                    translatedPlural("--pages: {1} names a page the document does not have (it has {2} "
                                     "page)",
                                     "--pages: {1} names a page the document does not have (it has {2} "
                                     "pages)",
                                     pageCount),
                    {item, std::to_string(pageCount)});
                return false;
            }
            // A backwards range is walked downwards: "5-2" gives 4, 3, 2, 1 counted from 0. A
            // single page has from equal to to and is pushed once.
            const long step = from <= to ? 1 : -1;
            for (long page = from;; page += step) {
                named.push_back(static_cast<int>(page - 1));
                if (page == to)
                    break;
            }
        }
        if (at == list.size())
            break;
        ++at; // the comma
    }
    // Places are counted from 0 over the whole list, across ranges, so an even `i` is an odd
    // place: "1-6:even" keeps indexes 1, 3 and 5, which are pages 2, 4 and 6. Nothing is appended
    // unless every item succeeded, so a failure leaves `pages` empty.
    if (pages != nullptr)
        for (size_t i = 0; i < named.size(); ++i)
            if (parity == 0 || (parity == 1) == (i % 2 == 0))
                pages->push_back(named[i]);
    return true;
}

} // namespace

bool pageRangeIsWellFormed(const std::string& text, std::string& error) {
    // A page count of -1 skips resolution, so "r9" passes here even for a three-page file.
    return readRanges(text, -1, nullptr, error);
}

bool resolvePageRange(const std::string& text, int pageCount, std::vector<int>& pages, std::string& error) {
    pages.clear();
    return readRanges(text, pageCount, &pages, error);
}

// "2-4, 7" for pages 2, 3, 4 and 7 (from 0 in `pages`, sorted).
std::string rangesText(const std::vector<int>& pages) {
    std::string text;
    for (size_t i = 0; i < pages.size();) {
        size_t end = i + 1;
        // The run grows while each page is one more than the page before: {0, 4, 5} gives "1,
        // 5-6".
        while (end < pages.size() && pages[end] == pages[end - 1] + 1)
            ++end;
        text += (text.empty() ? "" : ", ") + std::to_string(pages[i] + 1);
        if (end - i > 1)
            text += "-" + std::to_string(pages[end - 1] + 1);
        i = end;
    }
    return text;
}

// "page 7" or "pages 2-4, 7".
std::string pagesText(const std::vector<int>& pages) {
    // The singular is used only for exactly one page; a single run of several pages takes the
    // plural.
    return formatted(pages.size() == 1 ? translated("page {1}") : translated("pages {1}"),
                     {rangesText(pages)});
}

} // namespace cli
