// The cross-reference of an appended update joined into one subsection, for a table and for a
// cross-reference stream alike; every object in between that the update does not list is listed
// where the file already has it.
#include "host/pdf/PdfXrefJoining.h"

#include "host/pdf/MuPdfTry.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace host::pdf {

namespace {

// An incremental update's cross-reference section as MuPDF writes it, from "xref" on, rewritten with
// one subsection from the first object it lists to the last; `entryFor(number)` gives the 20-byte
// entry for an object in between that the update does not list (where the file already has it), or
// an empty string when it cannot. Returns the section unchanged when it has one subsection already,
// is not in the form MuPDF writes, or an entry in between cannot be given.
template <typename EntryFor>
std::string joinXrefSubsections(const std::string& section, EntryFor&& entryFor) {
    constexpr size_t entrySize = 20; // "0000012345 00000 n \n"
    size_t at = 0;
    auto skipSpace = [&] {
        while (at < section.size() && (section[at] == ' ' || section[at] == '\r' || section[at] == '\n'))
            ++at;
    };
    auto readNumber = [&](long& value) {
        const size_t start = at;
        value = 0;
        while (at < section.size() && section[at] >= '0' && section[at] <= '9' && at - start < 10)
            value = value * 10 + (section[at++] - '0');
        return at > start;
    };
    if (section.compare(0, 5, "xref\n") != 0)
        return section;
    at = 5;
    std::vector<std::pair<long, size_t>> listed; // object number, where its entry is in `section`
    int subsections = 0;
    for (;;) {
        skipSpace();
        if (section.compare(at, 7, "trailer") == 0)
            break;
        long first = 0;
        long count = 0;
        if (!readNumber(first) || section[at++] != ' ' || !readNumber(count) || section[at++] != '\n')
            return section;
        if (count > static_cast<long>((section.size() - at) / entrySize))
            return section;
        for (long i = 0; i < count; ++i, at += entrySize)
            listed.emplace_back(first + i, at);
        ++subsections;
    }
    const size_t trailer = at;
    if (subsections < 2 || listed.empty())
        return section;
    for (size_t i = 1; i < listed.size(); ++i)
        if (listed[i].first <= listed[i - 1].first)
            return section;
    const long first = listed.front().first;
    const long last = listed.back().first;
    std::string joined = "xref\n" + std::to_string(first) + " " + std::to_string(last - first + 1) + "\n";
    joined.reserve(joined.size() + static_cast<size_t>(last - first + 1) * entrySize + section.size() -
                   trailer + 1);
    size_t next = 0;
    for (long number = first; number <= last; ++number) {
        if (listed[next].first == number) {
            joined.append(section, listed[next++].second, entrySize);
            continue;
        }
        const std::string entry = entryFor(static_cast<int>(number));
        if (entry.size() != entrySize)
            return section;
        joined += entry;
    }
    joined += "\n";
    joined.append(section, trailer, std::string::npos);
    return joined;
}

// An entry of the file's cross-reference as a cross-reference stream gives it: type 0 free (field3 the
// generation), 1 at offset field2 (field3 the generation), 2 in object stream field2 at index field3.
struct XrefEntry {
    int type = 0;
    int64_t field2 = 0;
    int field3 = 0;
};

// The entry the file's own sections give object `number`; false when there is none to give.
bool entryInFile(fz_context* ctx, pdf_document* doc, int number, XrefEntry& entry) {
    int type = 0;
    int64_t offset = 0;
    int generation = 0;
    if (!muPdfTry(ctx, [&] {
            const pdf_xref_entry* found = pdf_get_xref_entry(ctx, doc, number);
            type = found ? found->type : 0;
            offset = found ? found->ofs : 0;
            generation = found ? found->gen : 0;
        }))
        return false;
    if (offset < 0 || generation < 0 || generation > 65535)
        return false;
    switch (type) {
    case 'n':
        entry = XrefEntry{1, offset, generation};
        return true;
    case 'o': // in object stream `offset`, at index `generation`
        entry = XrefEntry{2, offset, generation};
        return true;
    case 'f':
        entry = XrefEntry{0, 0, generation};
        return true;
    case 0: // listed by no section: free
        entry = XrefEntry{0, 0, 65535};
        return true;
    default:
        return false;
    }
}

// The 20-byte table entry for an object the update does not list, where the file already has it; empty
// when there is none, or the object is inside an object stream, which a table cannot list.
std::string tableEntryInFile(fz_context* ctx, pdf_document* doc, int number) {
    XrefEntry entry;
    char text[32] = "";
    if (!entryInFile(ctx, doc, number, entry) || entry.type == 2 || entry.field2 > 9999999999LL)
        return std::string();
    std::snprintf(text, sizeof text, "%010lld %05d %c \n", static_cast<long long>(entry.field2), entry.field3,
                  entry.type == 1 ? 'n' : 'f');
    return std::string(text);
}

// A MuPDF object the join holds, given back when it goes.
struct HeldObject {
    fz_context* ctx;
    pdf_obj* obj = nullptr;
    ~HeldObject() {
        muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, obj); });
    }
};

// An update's cross-reference stream as MuPDF writes it: "N G obj", its dictionary, the entries
// unfiltered, "endstream", "endobj", then startxref and the rest of the file.
struct XrefStream {
    int number = 0;
    int generation = 0;
    std::vector<int> widths;
    std::vector<std::pair<int, int>> ranges; // first object, count
    std::string data;                        // the entries
    std::string rest;                        // what follows "endobj"
};

// Reads `section` into `stream`, its dictionary into `dict`; false when it is not in the form above or
// has one subsection already.
bool readXrefStream(fz_context* ctx, pdf_document* doc, const std::string& section, XrefStream& stream,
                    HeldObject& dict) {
    fz_stream* input = nullptr;
    int64_t dataStart = 0;
    int64_t length = -1;
    bool usable = false;
    if (!muPdfTry(ctx, [&] {
            input =
                fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(section.data()), section.size());
            dict.obj =
                pdf_parse_ind_obj(ctx, doc, input, &stream.number, &stream.generation, &dataStart, nullptr);
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, dict.obj, PDF_NAME(Type)), PDF_NAME(XRef)) ||
                pdf_dict_get(ctx, dict.obj, PDF_NAME(Filter)) ||
                pdf_dict_get(ctx, dict.obj, PDF_NAME(DecodeParms)))
                return;
            pdf_obj* w = pdf_dict_get(ctx, dict.obj, PDF_NAME(W));
            pdf_obj* index = pdf_dict_get(ctx, dict.obj, PDF_NAME(Index));
            pdf_obj* lengthObj = pdf_dict_get(ctx, dict.obj, PDF_NAME(Length));
            if (pdf_array_len(ctx, w) != 3 || !pdf_is_int(ctx, lengthObj) ||
                pdf_array_len(ctx, index) % 2 != 0)
                return;
            for (int i = 0; i < 3; ++i) {
                const int width = pdf_to_int(ctx, pdf_array_get(ctx, w, i));
                if (width < 0 || width > 8)
                    return;
                stream.widths.push_back(width);
            }
            for (int i = 0; i + 1 < pdf_array_len(ctx, index); i += 2)
                stream.ranges.emplace_back(pdf_to_int(ctx, pdf_array_get(ctx, index, i)),
                                           pdf_to_int(ctx, pdf_array_get(ctx, index, i + 1)));
            length = pdf_to_int64(ctx, lengthObj);
            usable = true;
        }))
        usable = false;
    muPdfRelease(ctx, [&] { fz_drop_stream(ctx, input); }); // the dictionary does not need it
    const size_t entrySize =
        usable ? static_cast<size_t>(stream.widths[0] + stream.widths[1] + stream.widths[2]) : 0;
    if (!usable || stream.ranges.size() < 2 || dataStart <= 0 || length < 0 || entrySize == 0 ||
        static_cast<uint64_t>(dataStart) + static_cast<uint64_t>(length) > section.size())
        return false;
    const size_t dataEnd = static_cast<size_t>(dataStart + length);
    const size_t objectEnd = section.find("endobj", dataEnd);
    if (objectEnd == std::string::npos || section.compare(dataEnd, 10, "\nendstream") != 0)
        return false;
    stream.data = section.substr(static_cast<size_t>(dataStart), static_cast<size_t>(length));
    stream.rest = section.substr(section.find('\n', objectEnd) + 1);
    return true;
}

// The entries `stream` lists, in order of object number; false when they run past its data, a number is
// negative, or they are not in ascending order.
bool listedEntries(const XrefStream& stream, std::vector<std::pair<int, XrefEntry>>& listed) {
    const std::vector<int>& widths = stream.widths;
    const size_t entrySize = static_cast<size_t>(widths[0] + widths[1] + widths[2]);
    size_t at = 0;
    for (const auto& range : stream.ranges) {
        for (int i = 0; i < range.second; ++i, at += entrySize) {
            if (at + entrySize > stream.data.size() || range.first < 0)
                return false;
            int64_t fields[3] = {widths[0] == 0 ? 1 : 0, 0, 0};
            size_t byte = at;
            for (int f = 0; f < 3; ++f)
                for (int k = 0; k < widths[static_cast<size_t>(f)]; ++k)
                    fields[f] = (fields[f] << 8) | static_cast<unsigned char>(stream.data[byte++]);
            listed.emplace_back(range.first + i, XrefEntry{static_cast<int>(fields[0]), fields[1],
                                                           static_cast<int>(fields[2])});
        }
    }
    for (size_t i = 1; i < listed.size(); ++i)
        if (listed[i].first <= listed[i - 1].first)
            return false;
    return !listed.empty();
}

// Every entry from the first object listed to the last: the listed ones, and the file's own for the
// objects in between; false when the file has none to give for one.
bool entriesFromFirstToLast(fz_context* ctx, pdf_document* doc,
                            const std::vector<std::pair<int, XrefEntry>>& listed,
                            std::vector<XrefEntry>& entries) {
    const int first = listed.front().first;
    const int last = listed.back().first;
    entries.reserve(static_cast<size_t>(last - first + 1));
    size_t next = 0;
    for (int object = first; object <= last; ++object) {
        XrefEntry entry;
        if (listed[next].first == object)
            entry = listed[next++].second;
        else if (!entryInFile(ctx, doc, object, entry))
            return false;
        entries.push_back(entry);
    }
    return true;
}

// The bytes of `entries` with the widths (1, width1, width2) just wide enough for every one of them.
std::string encodeEntries(const std::vector<XrefEntry>& entries, int& width1, int& width2) {
    auto bytesFor = [](int64_t value) {
        int bytes = 1;
        while (bytes < 8 && (value >> (8 * bytes)) != 0)
            ++bytes;
        return bytes;
    };
    width1 = 1;
    width2 = 1;
    for (const XrefEntry& entry : entries) {
        width1 = std::max(width1, bytesFor(entry.field2));
        width2 = std::max(width2, bytesFor(entry.field3));
    }
    std::string data;
    data.reserve(entries.size() * static_cast<size_t>(1 + width1 + width2));
    for (const XrefEntry& entry : entries) {
        data += static_cast<char>(entry.type);
        for (int k = width1 - 1; k >= 0; --k)
            data += static_cast<char>((entry.field2 >> (8 * k)) & 0xff);
        for (int k = width2 - 1; k >= 0; --k)
            data += static_cast<char>((entry.field3 >> (8 * k)) & 0xff);
    }
    return data;
}

// `dict` printed again with one subsection's /Index (`first`, `count`), the widths and the length;
// false when MuPDF cannot.
bool printJoinedDictionary(fz_context* ctx, pdf_obj* dict, int first, int count, int width1, int width2,
                           size_t length, std::string& text) {
    HeldObject joined{ctx};
    fz_buffer* printed = nullptr;
    fz_output* out = nullptr;
    unsigned char* bytes = nullptr;
    size_t size = 0;
    const bool done = static_cast<bool>(muPdfTry(ctx, [&] {
        joined.obj = pdf_copy_dict(ctx, dict);
        pdf_obj* index = pdf_dict_put_array(ctx, joined.obj, PDF_NAME(Index), 2);
        pdf_array_push_int(ctx, index, first);
        pdf_array_push_int(ctx, index, count);
        pdf_obj* w = pdf_dict_put_array(ctx, joined.obj, PDF_NAME(W), 3);
        pdf_array_push_int(ctx, w, 1);
        pdf_array_push_int(ctx, w, width1);
        pdf_array_push_int(ctx, w, width2);
        pdf_dict_put_int(ctx, joined.obj, PDF_NAME(Length), static_cast<int64_t>(length));
        printed = fz_new_buffer(ctx, 256);
        out = fz_new_output_with_buffer(ctx, printed);
        pdf_print_obj(ctx, out, joined.obj, 1, 0);
        fz_close_output(ctx, out);
        size = fz_buffer_storage(ctx, printed, &bytes);
    }));
    if (done)
        text.assign(reinterpret_cast<const char*>(bytes), size);
    muPdfRelease(ctx, [&] {
        fz_drop_output(ctx, out);
        fz_drop_buffer(ctx, printed);
    });
    return done;
}

// joinUpdateXref for an update's cross-reference stream.
std::string joinUpdateXrefStream(fz_context* ctx, pdf_document* doc, const std::string& section) {
    XrefStream stream;
    HeldObject dict{ctx};
    std::vector<std::pair<int, XrefEntry>> listed;
    std::vector<XrefEntry> entries;
    if (!readXrefStream(ctx, doc, section, stream, dict) || !listedEntries(stream, listed) ||
        !entriesFromFirstToLast(ctx, doc, listed, entries))
        return section;
    int width1 = 1;
    int width2 = 1;
    const std::string data = encodeEntries(entries, width1, width2);
    std::string text;
    if (!printJoinedDictionary(ctx, dict.obj, listed.front().first, static_cast<int>(entries.size()), width1,
                               width2, data.size(), text))
        return section;
    return std::to_string(stream.number) + " " + std::to_string(stream.generation) + " obj\n" + text +
           "\nstream\n" + data + "\nendstream\nendobj\n" + stream.rest;
}

} // namespace

std::string joinUpdateXref(fz_context* ctx, pdf_document* doc, const std::string& section) {
    if (section.compare(0, 5, "xref\n") != 0)
        return joinUpdateXrefStream(ctx, doc, section);
    return joinXrefSubsections(section, [&](int number) { return tableEntryInFile(ctx, doc, number); });
}

} // namespace host::pdf
