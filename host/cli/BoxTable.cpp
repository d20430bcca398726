#include "BoxTable.h"

#include "host/core/PageBoxes.h"
#include "host/core/Translation.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace cli {

using namespace host;

// Numbers are written by std::to_chars, which follows no locale: printf's "%f" and "%g" take the
// decimal sign of LC_NUMERIC, which a job may have set to the user's (render does, as a desktop
// application would), and the tables would then round and read differently in German.
std::string numberText(double value) {
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, written.ptr);
}

std::string numbersText(double x0, double y0, double x1, double y1) {
    return "[" + numberText(x0) + " " + numberText(y0) + " " + numberText(x1) + " " + numberText(y1) + "]";
}

std::string numbersJson(double x0, double y0, double x1, double y1) {
    return "[" + numberText(x0) + ", " + numberText(y0) + ", " + numberText(x1) + ", " + numberText(y1) + "]";
}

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

size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char byte : text)
        count += (byte & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

std::string padded(std::string text, size_t width) {
    const size_t characters = characterCount(text);
    if (characters < width)
        text.append(width - characters, ' ');
    return text;
}

const char* const kBoxes[] = {"MediaBox", "CropBox", "TrimBox", "BleedBox", "ArtBox"};

bool sizeUnitsNamed(const std::string& name, SizeUnits& units) {
    static const SizeUnits known[] = {
        {"pt", 1, 2, 0}, {"mm", 72 / 25.4, 2, 2}, {"cm", 72 / 2.54, 2, 3}, {"in", 72, 3, 1}};
    for (const SizeUnits& candidate : known)
        if (name == candidate.name) {
            units = candidate;
            return true;
        }
    return false;
}

std::string sizeText(double points, const SizeUnits& units) {
    return decimalText(points / units.points, units.decimals);
}

std::string decimalText(double value, int decimals) {
    char text[400]; // the fixed form of the largest double with its decimals
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string digits(text, written.ptr);
    if (digits.find('.') != std::string::npos) {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.back() == '.')
            digits.pop_back();
    }
    if (digits == "-0")
        digits = "0";
    const size_t point = digits.find('.');
    if (point == std::string::npos)
        return digits;
    // The number as the user's language writes it: the whole part and the fraction in a pattern.
    return formatted(translated("{1}.{2}"), {digits.substr(0, point), digits.substr(point + 1)});
}

SizeUnits sizeUnitsOfOption(const std::string& name) {
    SizeUnits units;
    sizeUnitsNamed(name, units); // "" names none, and points stay
    return units;
}

std::vector<int> everyPage(DocumentBackend& document) {
    std::vector<int> pages(static_cast<size_t>(std::max(document.pageCount(), 0)));
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i] = static_cast<int>(i);
    return pages;
}

int printBoxTable(std::ostream& out, DocumentBackend& document, const SizeUnits& units,
                  const std::vector<int>& pages) {
    int unreadable = 0;
    // The page column fits the largest page number with two spaces after it.
    size_t pageWidth = 6;
    for (int index : pages)
        pageWidth = std::max(pageWidth, std::to_string(index + 1).size() + 2);
    out << padded(translated("page"), pageWidth) << padded(translated("box"), 10)
        << padded(translated("entry in the file"), 46) << translated("host reports") << "\n";
    for (int index : pages) {
        out << padded(std::to_string(index + 1), pageWidth) << padded("Rotate", 10);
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
            out << translated("unreadable:") << " " << failure << "\n";
            ++unreadable;
            continue; // a page that cannot be read has no boxes either
        }
        out << rotation << "\n";
        for (const char* box : kBoxes) {
            out << padded(std::to_string(index + 1), pageWidth) << padded(box, 10);
            BoxEntry entry;
            try {
                entry = document.findBox(index, box);
            } catch (const std::exception& error) {
                out << translated("unreadable:") << " " << error.what() << "\n";
                continue;
            }
            out << padded(entryText(entry), 46);
            try {
                ResolvedBox resolved = resolvePageBox(document, index, box);
                const ASFixedRect& r = resolved.rect;
                out << numbersText(doubleFromFixed(r.left), doubleFromFixed(r.bottom),
                                   doubleFromFixed(r.right), doubleFromFixed(r.top))
                    << (resolved.fromEntry ? "" : translated(" (default)"))
                    << (resolved.clipped ? translated(" (within the MediaBox)") : "") << "  "
                    << sizeText(width(r), units) << " x " << sizeText(height(r), units) << " " << units.name
                    << "\n";
            } catch (const std::exception& error) {
                out << translated("raises:") << " " << error.what() << "\n";
            }
        }
    }
    return unreadable;
}

// `text` as a JSON string.
std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(ch);
        } else if (ch < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", ch);
            quoted += escape;
        } else {
            quoted += static_cast<char>(ch);
        }
    }
    return quoted + "\"";
}

namespace {

std::string boxJson(DocumentBackend& document, int index, const char* box, const SizeUnits& units) {
    const BoxEntry entry = document.findBox(index, box);
    std::string json = "{\"entry\": ";
    json += entry.source == BoxEntry::Source::own         ? "\"own\""
            : entry.source == BoxEntry::Source::inherited ? "\"inherited\""
                                                          : "\"missing\"";
    if (entry.malformed)
        json += ", \"malformed\": " + jsonString(entry.problem);
    else if (entry.source != BoxEntry::Source::missing)
        json += ", \"numbers\": " + numbersJson(entry.x0, entry.y0, entry.x1, entry.y1);
    try {
        const ResolvedBox resolved = resolvePageBox(document, index, box);
        const ASFixedRect& r = resolved.rect;
        json += ", \"reported\": " + numbersJson(doubleFromFixed(r.left), doubleFromFixed(r.bottom),
                                                 doubleFromFixed(r.right), doubleFromFixed(r.top));
        json += std::string(", \"default\": ") + (resolved.fromEntry ? "false" : "true");
        json += std::string(", \"taken_as_intersection\": ") + (resolved.clipped ? "true" : "false");
        json += ", \"width\": " + numberText(width(r) / units.points);
        json += ", \"height\": " + numberText(height(r) / units.points);
        json += std::string(", \"units\": \"") + units.name + "\"";
    } catch (const std::exception& error) {
        json += ", \"error\": " + jsonString(error.what());
    }
    return json + "}";
}

} // namespace

int printBoxJson(std::ostream& out, const std::string& path, DocumentBackend& document,
                 const SizeUnits& units, const std::vector<int>& pages) {
    int unreadable = 0;
    out << "{\"file\": " << jsonString(path) << ", \"pages\": [";
    bool first = true;
    for (int index : pages) {
        out << (first ? "\n  " : ",\n  ") << "{\"page\": " << index + 1;
        first = false;
        std::string failure = document.unusablePage(index);
        if (failure.empty()) {
            try {
                std::string boxes;
                for (const char* box : kBoxes)
                    boxes += std::string(boxes.empty() ? "" : ",\n    ") + "\"" + box +
                             "\": " + boxJson(document, index, box, units);
                out << ", \"rotate\": " << document.pageRotation(index) << ", \"boxes\": {\n    " << boxes
                    << "}}";
            } catch (const std::exception& error) {
                failure = error.what();
            }
        }
        if (!failure.empty()) {
            out << ", \"error\": " << jsonString(failure) << "}";
            ++unreadable;
        }
    }
    out << "]}";
    return unreadable;
}

} // namespace cli
