// The input's objects as its own bytes hold them: where each one was, its bytes through a window on the
// file or from its decoded object stream, and the value our own parser reads from them.
#include "host/pdf/PdfInputObjects.h"
#include "host/pdf/PdfDocumentState.h"

#include "host/pdf/MuPdfTry.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>

namespace host::pdf {

namespace {

// The most bytes read for one object: a dictionary larger than this is not parsed but looked through.
constexpr size_t kLargestObject = size_t(64) << 20;
// How many decoded object streams of the input are kept at a time.
constexpr size_t kObjectStreamsKept = 8;
// Reads /N and /First from the stream's dictionary, then decodes the stream. It returns a stream
// with usable false when MuPDF fails, no buffer comes back, or either count is negative. Its data
// is a copy, so MuPDF's buffer is given back at once.
ObjectStream loadObjectStream(fz_context* ctx, pdf_document* doc, int number) {
    ObjectStream loaded;
    fz_buffer* buffer = nullptr;
    int count = 0;
    int first = 0;
    const MuPdfOutcome done = muPdfTry(ctx, [&] {
        pdf_obj* dict = pdf_load_object(ctx, doc, number);
        count = pdf_dict_get_int(ctx, dict, PDF_NAME(N));
        first = pdf_dict_get_int(ctx, dict, PDF_NAME(First));
        pdf_drop_obj(ctx, dict);
        buffer = pdf_load_stream_number(ctx, doc, number);
    });
    if (!done || !buffer || count < 0 || first < 0)
        return loaded;
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    loaded.data.assign(reinterpret_cast<const char*>(data), size);
    muPdfRelease(ctx, [&] { fz_drop_buffer(ctx, buffer); });
    loaded.first = static_cast<size_t>(first);
    // The header's offsets count from /First, so /First must lie within the decoded data before
    // the header is parsed.
    loaded.usable = loaded.first <= loaded.data.size() &&
                    parseObjectStreamHeader(loaded.data.data(), loaded.first, count, loaded.objects);
    return loaded;
}

// Where object `number` of `stream` starts in its data and where the next object starts, or false.
bool memberBounds(const ObjectStream& stream, int number, size_t& at, size_t& end) {
    // Linear search. The member ends where the nearest later member starts, or at the end of the
    // data. Example: first 20 and offsets 0, 15, 40 give the second member [35, 60).
    for (const auto& [inside, offset] : stream.objects) {
        if (inside != number)
            continue;
        at = stream.first + offset;
        if (at > stream.data.size())
            return false;
        end = stream.data.size();
        for (const auto& other : stream.objects)
            if (stream.first + other.second > at)
                end = std::min(end, stream.first + other.second);
        return true;
    }
    return false;
}

} // namespace

// Counts the characters after each slash up to whitespace or a delimiter; a new slash starts a new
// count. A #xx escape counts as three written characters, so the count never falls below the
// decoded length.
bool holdsLongRun(const char* bytes, size_t size) {
    size_t run = 0;
    bool inName = false;
    for (size_t k = 0; k < size; ++k) {
        const char c = bytes[k];
        if (c == '/') {
            inName = true;
            run = 0;
        } else if (inName && c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != '\0' &&
                   c != '[' && c != ']' && c != '<' && c != '>' && c != '(' && c != ')' && c != '{' &&
                   c != '}' && c != '%') {
            if (++run > kLongestMuPdfName)
                return true;
        } else {
            inName = false;
        }
    }
    return false;
}

// The window answers the read itself when the offset lies in it and either the whole request fits
// or the window already reaches the end of the file. Otherwise the window moves to the offset and
// loads at least kWindow bytes.
void FileWindow::read(int64_t offset, size_t want, std::string& bytes) {
    const bool inside =
        offset >= mStart && offset <= mStart + static_cast<int64_t>(mData.size()) &&
        (mAtEnd || offset + static_cast<int64_t>(want) <= mStart + static_cast<int64_t>(mData.size()));
    if (!inside && !load(offset, std::max(want, kWindow))) {
        bytes.clear();
        return;
    }
    // Here the offset is no further than the window's end, so `from` is at most mData.size(). A
    // short window at the end of the file gives fewer bytes.
    const size_t from = static_cast<size_t>(offset - mStart);
    bytes.assign(mData, from, std::min(want, mData.size() - from));
}

// mData shrinks to the bytes that arrived. A short read marks the end of the file, so requests
// past the data are not reloaded. A failed read leaves the window empty and not at the end.
bool FileWindow::load(int64_t offset, size_t size) {
    mData.resize(size);
    size_t got = 0;
    const MuPdfOutcome done = muPdfTry(mCtx, [&] {
        fz_seek(mCtx, mStream, offset, SEEK_SET);
        got = fz_read(mCtx, mStream, reinterpret_cast<unsigned char*>(&mData[0]), size);
    });
    mData.resize(done ? got : 0);
    mStart = offset;
    mAtEnd = done && got < size;
    return static_cast<bool>(done);
}

void readObjectAt(FileWindow& file, int64_t offset, int number, ReadObject& read) {
    read.value = RawValue();
    read.stream = false;
    // Most objects rewritten are page dictionaries of a few hundred bytes.
    for (size_t want = 1024;; want *= 8) {
        file.read(offset, want, read.bytes);
        const size_t got = read.bytes.size();
        read.parse = parseIndirectObject(read.bytes.data(), got, number, read.value, &read.stream);
        if (read.parse != RawParse::needsMore || got < want || want >= kLargestObject)
            break;
    }
    // An object still cut short at the limit counts as malformed, so callers handle a single
    // failure kind.
    if (read.parse == RawParse::needsMore)
        read.parse = RawParse::malformed;
}

// `entries` is held by reference and must outlive this object. Reads go through the document's own
// file stream.
InputObjects::InputObjects(const DocumentState& document, const std::vector<OriginalEntry>& entries)
    : mCtx(document.ctx), mDoc(document.doc), mEntries(entries), mFile(document.ctx, document.doc->file) {}

// Answers true for a member of an object stream, leaving the decoding to read(). For a plain
// object it scans the first 1024 bytes up to "endobj"; with no "endobj" in them it cannot rule a
// long name out.
bool InputObjects::mayHoldLongName(int number, std::string& bytes) {
    if (number <= 0 || static_cast<size_t>(number) >= mEntries.size())
        return false;
    const OriginalEntry& entry = mEntries[static_cast<size_t>(number)];
    if (entry.type != 'n')
        return entry.type == 'o';
    mFile.read(entry.offset, 1024, bytes);
    const size_t end = bytes.find("endobj");
    return end == std::string::npos || holdsLongRun(bytes.data(), end);
}

// Returns false only for a number out of range or one the input does not hold. An unreadable
// object stream, or a member missing from it, still returns true with parse malformed.
bool InputObjects::read(int number, ReadObject& read) {
    read.parse = RawParse::malformed;
    read.bytes.clear();
    if (number <= 0 || static_cast<size_t>(number) >= mEntries.size())
        return false;
    const OriginalEntry& entry = mEntries[static_cast<size_t>(number)];
    if (entry.type == 'n') {
        readObjectAt(mFile, entry.offset, number, read);
        return true;
    }
    if (entry.type != 'o')
        return false;
    // For an 'o' entry, `offset` holds the object stream's number.
    const ObjectStream& stream = objectStream(static_cast<int>(entry.offset));
    if (!stream.usable)
        return true;
    // The object runs to the next one at most.
    size_t at = 0;
    size_t end = 0;
    if (memberBounds(stream, number, at, end)) {
        read.bytes.assign(stream.data, at, end - at);
        read.parse = parseValue(read.bytes.data(), read.bytes.size(), read.value);
        if (read.parse == RawParse::needsMore)
            read.parse = RawParse::malformed;
    }
    return true;
}

const ObjectStream& InputObjects::objectStream(int number) {
    if (auto found = mStreams.find(number); found != mStreams.end())
        return found->second;
    // The cache is emptied whole once it holds kObjectStreamsKept streams. A reference returned
    // earlier stays valid only until a later call empties it.
    if (mStreams.size() >= kObjectStreamsKept)
        mStreams.clear();
    return mStreams.emplace(number, loadObjectStream(mCtx, mDoc, number)).first->second;
}

// Decodes the stream afresh on every call, without InputObjects' cache.
std::string objectStreamMember(fz_context* ctx, pdf_document* doc, int stream, int number) {
    const ObjectStream loaded = loadObjectStream(ctx, doc, stream);
    size_t at = 0;
    size_t end = 0;
    if (!loaded.usable || !memberBounds(loaded, number, at, end))
        return {};
    return loaded.data.substr(at, end - at);
}

std::vector<OriginalEntry> originalEntries(const DocumentState& document) {
    fz_context* ctx = document.ctx;
    pdf_document* doc = document.doc;
    std::vector<OriginalEntry> entries;
    int length = 0;
    if (!muPdfTry(ctx, [&] { length = pdf_xref_len(ctx, doc); }) || length <= 0)
        return entries;
    entries.resize(static_cast<size_t>(length));
    // The sections below the incremental ones are the file as it was read: the document's own changes
    // sit in the incremental section above them.
    const int base = doc->xref_base;
    // xref_base is raised past the incremental sections, so look-ups see the file as it was read.
    // It is set back before the outcome is checked, so a failure leaves the document as it was.
    doc->xref_base = doc->num_incremental_sections;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        for (int number = 0; number < length; ++number) {
            const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, number);
            if (entry)
                entries[static_cast<size_t>(number)] = OriginalEntry{entry->type, entry->ofs, entry->gen};
        }
    });
    doc->xref_base = base;
    // A partial table is dropped, so callers get every entry or none.
    if (!read)
        entries.clear();
    return entries;
}

} // namespace host::pdf
