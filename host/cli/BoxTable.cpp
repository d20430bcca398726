#include "BoxTable.h"
#include "TextWidth.h"

#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace cli {

using namespace host;

namespace {

// A box's width and height in points, worked out in floating point: a box may reach from one end of
// the fixed-point range to the other, which is more than a fixed number holds.
double width(const ASFixedRect& r) {
    return doubleFromFixed(r.right) - doubleFromFixed(r.left);
}

double height(const ASFixedRect& r) {
    return doubleFromFixed(r.top) - doubleFromFixed(r.bottom);
}

std::string entryText(const BoxEntry& entry) {
    switch (entry.source) {
    case BoxEntry::Source::missing:
        return translated("missing");
    case BoxEntry::Source::own:
        return entry.malformed
                   ? formatted(translated("own, malformed ({1})"), {entry.problem})
                   : formatted(translated("own {1}"), {numbersText(entry.x0, entry.y0, entry.x1, entry.y1)});
    case BoxEntry::Source::inherited:
        return entry.malformed ? formatted(translated("inherited, malformed ({1})"), {entry.problem})
                               : formatted(translated("inherited {1}"),
                                           {numbersText(entry.x0, entry.y0, entry.x1, entry.y1)});
    }
    return std::string();
}

} // namespace

const char* const kBoxes[] = {"MediaBox", "CropBox", "TrimBox", "BleedBox", "ArtBox"};

std::vector<int> everyPage(DocumentBackend& document) {
    std::vector<int> pages(static_cast<size_t>(std::max(document.pageCount(), 0)));
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i] = static_cast<int>(i);
    return pages;
}

namespace {

// Whether a page turned by `rotation` degrees (as /Rotate holds it) is seen a quarter turn round: its
// width as seen is the box's height, and its height the box's width.
bool quarterTurned(int rotation) {
    const int turn = ((rotation % 360) + 360) % 360;
    return turn == 90 || turn == 270;
}

// A box's width and height as the page is seen, in points.
double seenWidth(const ASFixedRect& r, int rotation) {
    return quarterTurned(rotation) ? height(r) : width(r);
}

double seenHeight(const ASFixedRect& r, int rotation) {
    return quarterTurned(rotation) ? width(r) : height(r);
}

// The corners of a reported box in `units`: as numberText writes them in points, rounded for people
// as sizes are in other units, with the units named after them.
std::string cornersText(const ASFixedRect& r, const SizeUnits& units) {
    if (units.points == 1)
        return numbersText(doubleFromFixed(r.left), doubleFromFixed(r.bottom), doubleFromFixed(r.right),
                           doubleFromFixed(r.top));
    return "[" + sizeText(doubleFromFixed(r.left), units) + " " + sizeText(doubleFromFixed(r.bottom), units) +
           " " + sizeText(doubleFromFixed(r.right), units) + " " + sizeText(doubleFromFixed(r.top), units) +
           "] " + units.name;
}

// The exact value of `value`, for telling pages apart: two pages whose rows read the same may still hold
// numbers that differ beyond what the table shows.
std::string exactText(double value) {
    char text[40];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
    return std::string(text, written.ptr);
}

// One page's rows of the table, without the page column, and what they stand for exactly.
struct PageRows {
    std::vector<std::string> rows; // "Rotate" and the five boxes: the box column and what follows it
    std::string exact;             // the page's rotation and five boxes, exactly; empty when unreadable
};

// The rows of page `index`; `unreadable` is set when the page cannot be read.
PageRows pageRows(DocumentBackend& document, int index, const SizeUnits& units, bool& unreadable) {
    PageRows page;
    unreadable = false;
    std::string failure = document.unusablePage(index);
    int rotation = 0;
    if (failure.empty()) {
        try {
            rotation = document.pageRotation(index);
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    if (!failure.empty()) {
        // A page that cannot be read has no boxes either, and stands alone.
        page.rows.push_back(padded("Rotate", 10) + translated("unreadable:") + " " + failure);
        unreadable = true;
        return page;
    }
    page.rows.push_back(padded("Rotate", 10) + std::to_string(rotation));
    page.exact = std::to_string(rotation);
    for (const char* box : kBoxes) {
        std::string row = padded(box, 10);
        BoxEntry entry;
        try {
            entry = document.findBox(index, box);
        } catch (const std::exception& error) {
            row += std::string(translated("unreadable:")) + " " + error.what();
            page.rows.push_back(row);
            page.exact += "|" + row;
            continue;
        }
        row += padded(entryText(entry), 46);
        page.exact += "|" + std::to_string(static_cast<int>(entry.source)) + " " + entry.problem + " " +
                      exactText(entry.x0) + " " + exactText(entry.y0) + " " + exactText(entry.x1) + " " +
                      exactText(entry.y1);
        try {
            ResolvedBox resolved = resolvePageBox(document, index, box);
            const ASFixedRect& r = resolved.rect;
            row += cornersText(r, units) + (resolved.fromEntry ? "" : translated(" (default)")) +
                   (resolved.clipped ? translated(" (within the MediaBox)") : "") + "  " +
                   sizeText(seenWidth(r, rotation), units) + " x " +
                   sizeText(seenHeight(r, rotation), units) + " " + units.name;
            page.exact += " " + std::to_string(r.left) + " " + std::to_string(r.bottom) + " " +
                          std::to_string(r.right) + " " + std::to_string(r.top) +
                          (resolved.fromEntry ? "" : " d") + (resolved.clipped ? " c" : "");
        } catch (const std::exception& error) {
            row += std::string(translated("raises:")) + " " + error.what();
            page.exact += " " + row;
        }
        page.rows.push_back(row);
    }
    return page;
}

} // namespace

int printBoxTable(std::ostream& out, DocumentBackend& document, const SizeUnits& units,
                  const std::vector<int>& pages, bool allPages) {
    int unreadable = 0;
    // The page column fits the largest page number, or a run of them ("99-100") where there can be one,
    // with two spaces after it.
    const bool runs = !allPages && pages.size() > 1;
    size_t pageWidth = 6;
    for (int index : pages) {
        const size_t digits = std::to_string(index + 1).size();
        pageWidth = std::max(pageWidth, runs ? 2 * digits + 3 : digits + 2);
    }
    out << padded(translated("page"), pageWidth) << padded(translated("box"), 10)
        << padded(translated("entry in the file"), 46) << translated("host reports") << "\n";
    // A run of consecutive pages whose rotation and five boxes are the same is shown once, under its
    // first and last page ("3-40"), unless every page is asked for.
    PageRows run;
    int first = 0, last = -1;
    auto showRun = [&] {
        if (last < first)
            return;
        const std::string label = first == last ? std::to_string(first + 1)
                                                : std::to_string(first + 1) + "-" + std::to_string(last + 1);
        for (const std::string& row : run.rows)
            out << padded(label, pageWidth) << row << "\n";
    };
    for (int index : pages) {
        bool pageUnreadable = false;
        PageRows page = pageRows(document, index, units, pageUnreadable);
        unreadable += pageUnreadable ? 1 : 0;
        if (!allPages && !pageUnreadable && !run.exact.empty() && index == last + 1 &&
            page.exact == run.exact) {
            last = index;
            continue;
        }
        showRun();
        run = std::move(page);
        first = last = index;
    }
    showRun();
    return unreadable;
}

namespace {

// A box of page `index` as the report shows it.
Json boxJson(DocumentBackend& document, int index, const char* box, const SizeUnits& units, int rotation) {
    const BoxEntry entry = document.findBox(index, box);
    Json json = {{"entry", entry.source == BoxEntry::Source::own         ? "own"
                           : entry.source == BoxEntry::Source::inherited ? "inherited"
                                                                         : "missing"}};
    if (entry.malformed)
        json["malformed"] = entry.problem;
    else if (entry.source != BoxEntry::Source::missing)
        json["numbers"] = boxNumbers(entry.x0, entry.y0, entry.x1, entry.y1);
    try {
        const ResolvedBox resolved = resolvePageBox(document, index, box);
        const ASFixedRect& r = resolved.rect;
        json["reported"] = boxNumbers(doubleFromFixed(r.left), doubleFromFixed(r.bottom),
                                      doubleFromFixed(r.right), doubleFromFixed(r.top));
        json["default"] = !resolved.fromEntry;
        json["taken_as_intersection"] = resolved.clipped;
        json["width"] = seenWidth(r, rotation) / units.points;
        json["height"] = seenHeight(r, rotation) / units.points;
        json["units"] = units.name;
    } catch (const std::exception& error) {
        json["error"] = error.what();
    }
    return json;
}

} // namespace

Json boxReport(const std::string& path, DocumentBackend& document, const SizeUnits& units,
               const std::vector<int>& pages, int& unreadable) {
    unreadable = 0;
    Json report = {{"file", path}, {"pages", Json::array()}};
    for (int index : pages) {
        Json page = {{"page", index + 1}};
        std::string failure = document.unusablePage(index);
        if (failure.empty()) {
            try {
                const int rotation = document.pageRotation(index);
                Json boxes = Json::object();
                for (const char* box : kBoxes)
                    boxes[box] = boxJson(document, index, box, units, rotation);
                page["rotate"] = rotation;
                page["boxes"] = std::move(boxes);
            } catch (const std::exception& error) {
                failure = error.what();
            }
        }
        if (!failure.empty()) {
            page = {{"page", index + 1}, {"error", failure}};
            ++unreadable;
        }
        report["pages"].push_back(std::move(page));
    }
    return report;
}

} // namespace cli
