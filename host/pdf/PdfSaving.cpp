// Saving in the PDF store: the incremental update or full rewrite through MuPDF, its cross-reference
// joined into one piece, and the read-back check before anything is replaced.
#include "host/pdf/PdfDocument.h"
#include "host/pdf/PdfShared.h"
#include "host/pdf/FileStream.h"

#include "host/core/HostException.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/ObjectsReached.h"
#include "host/pdf/ReplacingFile.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>
#include <limits>

namespace host {

using namespace pdf;

namespace {

// Four numbers as a PDF array shows them.
std::string numbersText(const double (&numbers)[4]) {
    char text[128];
    std::snprintf(text, sizeof text, "[%g %g %g %g]", numbers[0], numbers[1], numbers[2], numbers[3]);
    return text;
}

// An incremental update's cross-reference section as MuPDF writes it, from "xref" on, rewritten with
// one subsection from the first object it lists to the last; `entryFor(number)` gives the 20-byte
// entry for an object in between that the update does not list (where the file already has it), or
// an empty string when it cannot. Returns the section unchanged when it has one subsection already,
// is not in the form MuPDF writes, or an entry in between cannot be given.
//
// MuPDF writes a subsection for each run of changed objects, and MuPDF 1.21 reads a section in time
// that grows with the square of its subsections and looks every object up through all of them: with
// every other page of a 100,000-page file changed, opening the result again took minutes.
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

// An output into memory that behaves as a file does: it can seek, tell, truncate and be read back,
// all of which an incremental save needs. MuPDF's own buffer output cannot seek.
struct MemoryFile {
    fz_buffer* buffer;
    size_t position;
};

void memoryFileWrite(fz_context* ctx, void* state, const void* data, size_t size) {
    MemoryFile* file = static_cast<MemoryFile*>(state);
    const size_t end = file->position + size;
    if (end > file->buffer->cap)
        fz_resize_buffer(ctx, file->buffer, std::max(end, file->buffer->cap * 2));
    if (file->position > file->buffer->len)
        std::memset(file->buffer->data + file->buffer->len, 0, file->position - file->buffer->len);
    std::memcpy(file->buffer->data + file->position, data, size);
    file->position = end;
    file->buffer->len = std::max(file->buffer->len, end);
}

void memoryFileSeek(fz_context* ctx, void* state, int64_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(state);
    const int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(file->position)
                         : whence == SEEK_END ? static_cast<int64_t>(file->buffer->len)
                                              : 0;
    if (base + offset < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek before the start of the memory file");
    file->position = static_cast<size_t>(base + offset);
}

int64_t memoryFileTell(fz_context*, void* state) {
    return static_cast<int64_t>(static_cast<MemoryFile*>(state)->position);
}

void memoryFileTruncate(fz_context*, void* state) {
    MemoryFile* file = static_cast<MemoryFile*>(state);
    file->buffer->len = std::min(file->buffer->len, file->position);
}

fz_stream* memoryFileRead(fz_context* ctx, void* state) {
    return fz_open_buffer(ctx, static_cast<MemoryFile*>(state)->buffer);
}

} // namespace

void PdfDocument::SavedFileCheck::fail(const std::string& what) const {
    throw HostException(HostError::fileWrite,
                        target + ": read back, the file as written " + what + "; it was not kept");
}

void PdfDocument::SavedFileCheck::failMuPdf(const std::string& what) const {
    fail(what + " (" + muPdfReason(ctx) + ")");
}

int64_t PdfDocument::write(fz_output* out, SaveMode mode, const std::string& target) {
    const bool incremental = mode == SaveMode::incremental;
    if (incremental) {
        // MuPDF cannot append to a file it had to repair (its object offsets no longer match the
        // bytes), to one whose cross-reference mixes tables and streams, nor after some edits such as
        // redactions.
        bool possible = false;
        bool repaired = false;
        if (!muPdfTry(mCtx, [&] {
                possible = pdf_can_be_saved_incrementally(mCtx, mDoc);
                repaired = pdf_was_repaired(mCtx, mDoc);
            }))
            failMuPdf(HostError::fileWrite, target);
        if (!possible)
            throw HostException(
                HostError::fileWrite,
                target + ": " +
                    (repaired ? std::string("MuPDF repaired ") + mPath + " when opening it"
                              : std::string("MuPDF cannot append an update to ") + mPath) +
                    ", so it cannot be saved incrementally; save with a full rewrite instead");
    } else {
        restoreEncryptionDictionary(target);
        dropMalformedIdentifier();
    }

    pdf_write_options options = pdf_default_write_options;
    options.do_incremental = incremental ? 1 : 0;
    options.do_garbage = 0;
    // With do_incremental, pdf_write_document itself writes the original file's bytes first (from
    // the stream the document was opened on) and appends one update holding every change since
    // opening. Writing also moves doc->startxref to the written file's last xref, as if the document
    // now were that file, which would make the /Prev of a later incremental save point into bytes
    // that are not there. The document still reads the original file, so startxref is put back.
    const int64_t originalStartXref = mDoc->startxref;
    int64_t writtenStartXref = -1;
    bool failed = false;
    fz_try(mCtx) {
        pdf_write_document(mCtx, mDoc, out, &options);
        fz_close_output(mCtx, out);
    }
    fz_always(mCtx) {
        writtenStartXref = mDoc->startxref;
        mDoc->startxref = originalStartXref;
    }
    fz_catch(mCtx) {
        failed = true;
    }
    if (failed)
        failMuPdf(HostError::fileWrite, target);
    return incremental && writtenStartXref != originalStartXref ? writtenStartXref : -1;
}

bool PdfDocument::entryInFile(int number, XrefEntry& entry) {
    int type = 0;
    int64_t offset = 0;
    int generation = 0;
    if (!muPdfTry(mCtx, [&] {
            const pdf_xref_entry* found = pdf_get_xref_entry(mCtx, mDoc, number);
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

std::string PdfDocument::joinUpdateXref(const std::string& section) {
    if (section.compare(0, 5, "xref\n") != 0)
        return joinUpdateXrefStream(section);
    return joinXrefSubsections(section, [this](int number) {
        // Where the file already has the object: the entry the original's sections give it.
        XrefEntry entry;
        char text[32] = "";
        if (!entryInFile(number, entry) || entry.type == 2 || entry.field2 > 9999999999LL)
            return std::string(); // an object inside an object stream cannot be listed in a table
        std::snprintf(text, sizeof text, "%010lld %05d %c \n", static_cast<long long>(entry.field2),
                      entry.field3, entry.type == 1 ? 'n' : 'f');
        return std::string(text);
    });
}

std::string PdfDocument::joinUpdateXrefStream(const std::string& section) {
    // The update's cross-reference stream as MuPDF writes it: "N G obj", its dictionary, the entries
    // unfiltered, "endstream", "endobj", then startxref. Anything else is left as it is.
    pdf_obj* dict = nullptr;
    pdf_obj* joined = nullptr;
    fz_stream* stream = nullptr;
    fz_buffer* printed = nullptr;
    fz_output* out = nullptr;
    int number = 0;
    int generation = 0;
    int64_t dataStart = 0;
    std::vector<int> widths;
    std::vector<std::pair<int, int>> ranges; // first object, count
    int64_t length = -1;
    bool usable = false;
    if (!muPdfTry(mCtx, [&] {
            stream =
                fz_open_memory(mCtx, reinterpret_cast<const unsigned char*>(section.data()), section.size());
            dict = pdf_parse_ind_obj(mCtx, mDoc, stream, &number, &generation, &dataStart, nullptr);
            if (!pdf_name_eq(mCtx, pdf_dict_get(mCtx, dict, PDF_NAME(Type)), PDF_NAME(XRef)) ||
                pdf_dict_get(mCtx, dict, PDF_NAME(Filter)) || pdf_dict_get(mCtx, dict, PDF_NAME(DecodeParms)))
                return;
            pdf_obj* w = pdf_dict_get(mCtx, dict, PDF_NAME(W));
            pdf_obj* index = pdf_dict_get(mCtx, dict, PDF_NAME(Index));
            pdf_obj* lengthObj = pdf_dict_get(mCtx, dict, PDF_NAME(Length));
            if (pdf_array_len(mCtx, w) != 3 || !pdf_is_int(mCtx, lengthObj) ||
                pdf_array_len(mCtx, index) % 2 != 0)
                return;
            for (int i = 0; i < 3; ++i) {
                const int width = pdf_to_int(mCtx, pdf_array_get(mCtx, w, i));
                if (width < 0 || width > 8)
                    return;
                widths.push_back(width);
            }
            for (int i = 0; i + 1 < pdf_array_len(mCtx, index); i += 2)
                ranges.emplace_back(pdf_to_int(mCtx, pdf_array_get(mCtx, index, i)),
                                    pdf_to_int(mCtx, pdf_array_get(mCtx, index, i + 1)));
            length = pdf_to_int64(mCtx, lengthObj);
            usable = true;
        }))
        usable = false;
    auto release = [&] {
        muPdfRelease(mCtx, [&] {
            fz_drop_output(mCtx, out);
            fz_drop_buffer(mCtx, printed);
            pdf_drop_obj(mCtx, joined);
            pdf_drop_obj(mCtx, dict);
            fz_drop_stream(mCtx, stream);
        });
    };
    const size_t entrySize = usable ? static_cast<size_t>(widths[0] + widths[1] + widths[2]) : 0;
    if (!usable || ranges.size() < 2 || dataStart <= 0 || length < 0 || entrySize == 0 ||
        static_cast<uint64_t>(dataStart) + static_cast<uint64_t>(length) > section.size()) {
        release();
        return section;
    }
    const std::string data = section.substr(static_cast<size_t>(dataStart), static_cast<size_t>(length));
    const size_t objectEnd = section.find("endobj", static_cast<size_t>(dataStart + length));
    if (objectEnd == std::string::npos ||
        section.compare(static_cast<size_t>(dataStart + length), 10, "\nendstream") != 0) {
        release();
        return section;
    }
    const std::string rest = section.substr(section.find('\n', objectEnd) + 1);

    // The entries listed, in order of object number.
    std::vector<std::pair<int, XrefEntry>> listed;
    size_t at = 0;
    for (const auto& range : ranges) {
        for (int i = 0; i < range.second; ++i, at += entrySize) {
            if (at + entrySize > data.size() || range.first < 0) {
                release();
                return section;
            }
            int64_t fields[3] = {widths[0] == 0 ? 1 : 0, 0, 0};
            size_t byte = at;
            for (int f = 0; f < 3; ++f)
                for (int k = 0; k < widths[static_cast<size_t>(f)]; ++k)
                    fields[f] = (fields[f] << 8) | static_cast<unsigned char>(data[byte++]);
            listed.emplace_back(range.first + i, XrefEntry{static_cast<int>(fields[0]), fields[1],
                                                           static_cast<int>(fields[2])});
        }
    }
    for (size_t i = 1; i < listed.size(); ++i)
        if (listed[i].first <= listed[i - 1].first) {
            release();
            return section;
        }
    const int first = listed.front().first;
    const int last = listed.back().first;
    std::vector<XrefEntry> entries;
    entries.reserve(static_cast<size_t>(last - first + 1));
    size_t next = 0;
    for (int object = first; object <= last; ++object) {
        XrefEntry entry;
        if (listed[next].first == object)
            entry = listed[next++].second;
        else if (!entryInFile(object, entry)) {
            release();
            return section;
        }
        entries.push_back(entry);
    }
    // Widths wide enough for every entry.
    auto bytesFor = [](int64_t value) {
        int bytes = 1;
        while (bytes < 8 && (value >> (8 * bytes)) != 0)
            ++bytes;
        return bytes;
    };
    int width1 = 1;
    int width2 = 1;
    for (const XrefEntry& entry : entries) {
        width1 = std::max(width1, bytesFor(entry.field2));
        width2 = std::max(width2, bytesFor(entry.field3));
    }
    std::string newData;
    newData.reserve(entries.size() * static_cast<size_t>(1 + width1 + width2));
    for (const XrefEntry& entry : entries) {
        newData += static_cast<char>(entry.type);
        for (int k = width1 - 1; k >= 0; --k)
            newData += static_cast<char>((entry.field2 >> (8 * k)) & 0xff);
        for (int k = width2 - 1; k >= 0; --k)
            newData += static_cast<char>((entry.field3 >> (8 * k)) & 0xff);
    }

    // The same dictionary with the one subsection's /Index, the widths and the length.
    unsigned char* text = nullptr;
    size_t textLength = 0;
    if (!muPdfTry(mCtx, [&] {
            joined = pdf_copy_dict(mCtx, dict);
            pdf_obj* index = pdf_dict_put_array(mCtx, joined, PDF_NAME(Index), 2);
            pdf_array_push_int(mCtx, index, first);
            pdf_array_push_int(mCtx, index, last - first + 1);
            pdf_obj* w = pdf_dict_put_array(mCtx, joined, PDF_NAME(W), 3);
            pdf_array_push_int(mCtx, w, 1);
            pdf_array_push_int(mCtx, w, width1);
            pdf_array_push_int(mCtx, w, width2);
            pdf_dict_put_int(mCtx, joined, PDF_NAME(Length), static_cast<int64_t>(newData.size()));
            printed = fz_new_buffer(mCtx, 256);
            out = fz_new_output_with_buffer(mCtx, printed);
            pdf_print_obj(mCtx, out, joined, 1, 0);
            fz_close_output(mCtx, out);
            textLength = fz_buffer_storage(mCtx, printed, &text);
        })) {
        release();
        return section;
    }
    std::string result = std::to_string(number) + " " + std::to_string(generation) + " obj\n";
    result.append(reinterpret_cast<const char*>(text), textLength);
    release();
    result += "\nstream\n";
    result += newData;
    result += "\nendstream\nendobj\n";
    result += rest;
    return result;
}

void PdfDocument::save(const std::string& path, SaveMode mode) {
    ReplacingFile file(path);
    fz_output* out = nullptr;
    // Opened for appending, MuPDF writes into the temporary as it is, owner-only, instead of removing
    // it and making a new one with the umask's permissions; it is empty, so nothing comes before.
    if (!muPdfTry(mCtx, [&] { out = fz_new_output_with_path(mCtx, file.path().c_str(), 1); }))
        failMuPdf(HostError::fileWrite, path); // the ReplacingFile removes the temporary
    int64_t updateXref = -1;
    try {
        updateXref = write(out, mode, path);
    } catch (...) {
        muPdfRelease(mCtx, [&] { fz_drop_output(mCtx, out); });
        throw;
    }
    muPdfRelease(mCtx, [&] { fz_drop_output(mCtx, out); });
    if (updateXref >= 0)
        joinUpdateXrefInFile(file.path(), updateXref, path);
    // Nothing replaces the target unless it reads back as written.
    checkSavedFile(file.path(), path);
    file.commit();
}

void PdfDocument::joinUpdateXrefInFile(const std::string& path, int64_t updateXref,
                                       const std::string& target) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file)
        throw HostException(HostError::fileWrite,
                            target + ": cannot reopen the written file: " + std::strerror(errno));
    struct Close {
        std::FILE* file;
        ~Close() { std::fclose(file); }
    } close{file};
    std::string section;
    char chunk[65536];
    if (fseeko(file, static_cast<off_t>(updateXref), SEEK_SET) != 0)
        throw HostException(HostError::fileWrite,
                            target + ": cannot read the written file back: " + std::strerror(errno));
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        section.append(chunk, n);
    if (std::ferror(file))
        throw HostException(HostError::fileWrite,
                            target + ": cannot read the written file back: " + std::strerror(errno));
    const std::string joined = joinUpdateXref(section);
    if (joined == section)
        return;
    // The joined section is longer: it is written over the old one from the same place, so the
    // startxref at the end, which points at its start, stays right.
    if (fseeko(file, static_cast<off_t>(updateXref), SEEK_SET) != 0 ||
        std::fwrite(joined.data(), 1, joined.size(), file) != joined.size() || std::fflush(file) != 0)
        throw HostException(
            HostError::fileWrite,
            target + ": cannot write the written file's cross-reference again: " + std::strerror(errno));
}

void PdfDocument::checkSavedFile(const std::string& path, const std::string& target) {
    fz_stream* stream = nullptr;
    if (!muPdfTry(mCtx, [&] { stream = openFileStream(mCtx, path.c_str()); }))
        throw HostException(HostError::fileWrite,
                            target + ": cannot read the written file back: " + muPdfReason(mCtx));
    checkSavedStream(stream, target);
}

void PdfDocument::checkSavedStream(fz_stream* stream, const std::string& target) {
    // The saved file is a document of its own in this document's context, which shares nothing with
    // this document but the context's caches.
    fz_context* ctx = mCtx;
    pdf_document* doc = nullptr;
    struct Release {
        fz_context* ctx;
        pdf_document*& doc;
        ~Release() {
            muPdfRelease(ctx, [&] { pdf_drop_document(ctx, doc); });
        }
    } release{ctx, doc};
    const SavedFileCheck check{ctx, target};

    const bool opened = muPdfTry(ctx, [&] { doc = pdf_open_document_with_stream(ctx, stream); });
    muPdfRelease(ctx, [&] { fz_drop_stream(ctx, stream); }); // the document keeps its own reference
    if (!opened)
        check.failMuPdf("cannot be opened");

    // The same password opens it, with the same rights.
    bool needsPassword = false;
    bool encrypted = false;
    int granted = 0;
    if (!muPdfTry(ctx, [&] {
            needsPassword = pdf_needs_password(ctx, doc);
            encrypted = doc->crypt != nullptr;
            if (encrypted && !mPassword.empty())
                granted = pdf_authenticate_password(ctx, doc, mPassword.c_str());
        }))
        check.failMuPdf("has an encryption that cannot be read");
    if (encrypted != mSecurity.encrypted)
        check.fail(encrypted ? "is encrypted, and " + mPath + " is not" : "is no longer encrypted");
    if (needsPassword && mPassword.empty())
        check.fail("needs a password, and " + mPath + " opened without one");
    if (encrypted && !mPassword.empty() &&
        (granted == 0 || (mSecurity.ownerAuthenticated && (granted & 4) == 0)))
        check.fail("does not open with the password that opened " + mPath);

    int pages = 0;
    if (!muPdfTry(ctx, [&] { pages = pdf_count_pages(ctx, doc); }))
        check.failMuPdf("has no readable page count");
    if (pages != pageCount())
        check.fail("holds " + std::to_string(pages) + " pages instead of " + std::to_string(pageCount()));

    checkSavedBoxes(check, doc);

    // A file the writer got wrong may open only because MuPDF rebuilt its cross-reference on the way.
    int repaired = 0;
    if (!muPdfTry(ctx, [&] { repaired = pdf_was_repaired(ctx, doc); }))
        check.failMuPdf("cannot tell whether it opened only after a repair");
    if (repaired)
        check.fail("opens only after a repair of its cross-reference");
}

void PdfDocument::checkSavedBoxes(const SavedFileCheck& check, pdf_document* doc) {
    fz_context* ctx = check.ctx;
    // The last value set for each box of each changed page, in page order.
    std::vector<size_t> order(mChanges.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        const BoxChange& x = mChanges[a];
        const BoxChange& y = mChanges[b];
        return x.index != y.index ? x.index < y.index : std::less<pdf_obj*>()(x.key, y.key);
    });

    // The page being checked; a page found by its object number is held and given back here.
    pdf_obj* page = nullptr;
    int pageIndex = -1;
    bool held = false;
    long pagesChecked = 0;
    auto release = [&] {
        if (held)
            muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, page); });
        page = nullptr;
        held = false;
    };
    try {
        for (size_t i = 0; i < order.size(); ++i) {
            const BoxChange& change = mChanges[order[i]];
            if (i + 1 < order.size() && mChanges[order[i + 1]].index == change.index &&
                mChanges[order[i + 1]].key == change.key)
                continue; // a later change of the same box supersedes this one
            if (change.index != pageIndex) {
                release();
                // MuPDF keeps every object it loaded; letting the checked pages go now and then keeps
                // the check's memory small on a large file.
                if (++pagesChecked % 4096 == 0)
                    muPdfRelease(ctx, [&] { pdf_clear_xref(ctx, doc); });
                pageIndex = change.index;
                // By its object number, which a full rewrite keeps too; a page that is a direct
                // object has none and is found by its place in the tree.
                const int number = mPageNumbers[static_cast<size_t>(pageIndex)];
                pdf_obj* found = nullptr;
                if (!muPdfTry(ctx, [&] {
                        found = number > 0 ? pdf_load_object(ctx, doc, number)
                                           : pdf_lookup_page_obj(ctx, doc, pageIndex);
                    }))
                    check.failMuPdf("cannot read " + pageName(pageIndex));
                page = found;
                held = number > 0;
                if (!page)
                    check.fail("has no " + pageName(pageIndex));
            }
            checkSavedBox(check, page, pageIndex, change);
        }
    } catch (...) {
        release();
        throw;
    }
    release();
}

void PdfDocument::checkSavedBox(const SavedFileCheck& check, pdf_obj* page, int pageIndex,
                                const BoxChange& change) const {
    fz_context* ctx = check.ctx;
    double read[4] = {0, 0, 0, 0};
    bool fourNumbers = false;
    if (!muPdfTry(ctx, [&] {
            pdf_obj* box = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, page, change.key));
            if (!pdf_is_array(ctx, box) || pdf_array_len(ctx, box) != 4)
                return;
            for (int k = 0; k < 4; ++k) {
                pdf_obj* number = pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, box, k));
                if (!pdf_is_number(ctx, number))
                    return;
                read[k] = pdf_to_real(ctx, number);
            }
            fourNumbers = true;
        }))
        check.failMuPdf("cannot read " + pageName(pageIndex));
    const std::string boxName = std::string("/") + pdf_to_name(mCtx, change.key);
    if (!fourNumbers)
        check.fail("has no four numbers in " + pageName(pageIndex) + "'s " + boxName);
    const double expected[4] = {change.rect.left / 65536.0, change.rect.bottom / 65536.0,
                                change.rect.right / 65536.0, change.rect.top / 65536.0};
    for (int k = 0; k < 4; ++k) {
        // A fraction is written as a decimal that reads back as the same fixed value (within one
        // fixed step of it), or where single precision is coarser than that, as the nearest float;
        // anything further off is another box.
        if (std::fabs(read[k] - expected[k]) > 1.0 / 65536 + std::fabs(expected[k]) * 1.2e-7)
            check.fail("holds " + boxName + " " + numbersText(read) + " on " + pageName(pageIndex) +
                       " instead of " + numbersText(expected));
    }
}

std::string PdfDocument::saveToBytes(SaveMode mode) {
    fz_buffer* buffer = nullptr;
    fz_output* out = nullptr;
    MemoryFile file{nullptr, 0};
    if (!muPdfTry(mCtx, [&] {
            buffer = fz_new_buffer(mCtx, 4096);
            file.buffer = buffer;
            out = fz_new_output(mCtx, 0, &file, memoryFileWrite, nullptr, nullptr);
            out->seek = memoryFileSeek;
            out->tell = memoryFileTell;
            out->truncate = memoryFileTruncate;
            out->as_stream = memoryFileRead;
        })) {
        muPdfRelease(mCtx, [&] { fz_drop_buffer(mCtx, buffer); });
        failMuPdf(HostError::fileWrite, mPath + " in memory");
    }
    auto release = [&] {
        muPdfRelease(mCtx, [&] {
            fz_drop_output(mCtx, out);
            fz_drop_buffer(mCtx, buffer);
        });
    };
    int64_t updateXref = -1;
    try {
        updateXref = write(out, mode, mPath + " in memory");
    } catch (...) {
        release();
        throw;
    }
    unsigned char* data = nullptr;
    size_t size = 0;
    if (!muPdfTry(mCtx, [&] { size = fz_buffer_storage(mCtx, buffer, &data); })) {
        const std::string reason = muPdfReason(mCtx);
        release();
        throw HostException(HostError::fileWrite, mPath + " in memory: " + reason);
    }
    std::string bytes(reinterpret_cast<const char*>(data), size);
    release();
    if (updateXref >= 0 && static_cast<uint64_t>(updateXref) < bytes.size())
        bytes.replace(static_cast<size_t>(updateXref), std::string::npos,
                      joinUpdateXref(bytes.substr(static_cast<size_t>(updateXref))));
    checkSavedBytes(bytes, mPath + " in memory");
    return bytes;
}

void PdfDocument::checkSavedBytes(const std::string& bytes, const std::string& target) {
    fz_stream* stream = openBytes(mCtx, bytes);
    if (!stream)
        throw HostException(HostError::fileWrite,
                            target + ": cannot read the written file back: " + muPdfReason(mCtx));
    checkSavedStream(stream, target);
}

} // namespace host
