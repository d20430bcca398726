#include "BoxTable.h"

#include "host/core/PageBoxes.h"

#include <cstdio>
#include <string>

namespace host {

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string rectText(double x0, double y0, double x1, double y1) {
    return "[" + number(x0) + " " + number(y0) + " " + number(x1) + " " + number(y1) + "]";
}

std::string entryText(const BoxEntry& entry) {
    switch (entry.source) {
    case BoxEntry::Source::missing:
        return "missing";
    case BoxEntry::Source::own:
        return entry.malformed ? "own, malformed (" + entry.problem + ")"
                               : "own " + rectText(entry.x0, entry.y0, entry.x1, entry.y1);
    case BoxEntry::Source::inherited:
        return entry.malformed ? "inherited, malformed (" + entry.problem + ")"
                               : "inherited " + rectText(entry.x0, entry.y0, entry.x1, entry.y1);
    }
    return std::string();
}

std::string padded(std::string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

void printBoxTable(std::ostream& out, DocumentBackend& document) {
    out << padded("page", 6) << padded("box", 10) << padded("entry in the file", 46) << "host reports\n";
    int pageCount = document.pageCount();
    for (int index = 0; index < pageCount; ++index) {
        for (const char* box : {"MediaBox", "CropBox", "TrimBox", "BleedBox"}) {
            out << padded(std::to_string(index + 1), 6) << padded(box, 10);
            BoxEntry entry;
            try {
                entry = document.findBox(index, box);
            } catch (const std::exception& error) {
                out << "unreadable: " << error.what() << "\n";
                continue;
            }
            out << padded(entryText(entry), 46);
            try {
                ResolvedBox resolved = resolvePageBox(document, index, box);
                const ASFixedRect& r = resolved.rect;
                out << rectText(doubleFromFixed(r.left), doubleFromFixed(r.bottom), doubleFromFixed(r.right),
                                doubleFromFixed(r.top))
                    << (resolved.fromEntry ? "" : " (default)") << "\n";
            } catch (const std::exception& error) {
                out << "raises: " << error.what() << "\n";
            }
        }
    }
}

} // namespace host
