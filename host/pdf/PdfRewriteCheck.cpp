// The check that a save wrote back every object it rewrote as the input holds it, from both files'
// bytes read by our own parser.
#include "host/pdf/PdfRewriteCheck.h"
#include "host/pdf/PdfDocumentState.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/RawObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <unordered_map>

namespace host::pdf {

namespace {

// The most bytes read for one object: a dictionary larger than this is not parsed but looked through.
constexpr size_t kLargestObject = size_t(64) << 20;
// How many decoded object streams of the input are kept at a time.
constexpr size_t kObjectStreamsKept = 8;

// Whether `bytes` hold a run of more characters after a slash than MuPDF keeps of a name: no name
// decodes to more bytes than it is written with, so bytes without one hold no long name.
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

// The bytes of an object as a file holds them, and the value read from them.
struct ReadObject {
    RawParse parse = RawParse::malformed;
    RawValue value;
    bool stream = false;
    std::string bytes;
};

// A file's bytes read through a window that moves only when a read leaves it: objects that lie one
// after another, as the pages of a file mostly do, are read with a few large reads, not one each.
class FileWindow {
  public:
    FileWindow(fz_context* ctx, fz_stream* stream) : mCtx(ctx), mStream(stream) {}

    // Up to `want` bytes from `offset` into `bytes`: fewer at the end of the file, none when it
    // cannot be read.
    void read(int64_t offset, size_t want, std::string& bytes) {
        const bool inside =
            offset >= mStart && offset <= mStart + static_cast<int64_t>(mData.size()) &&
            (mAtEnd || offset + static_cast<int64_t>(want) <= mStart + static_cast<int64_t>(mData.size()));
        if (!inside && !load(offset, std::max(want, kWindow))) {
            bytes.clear();
            return;
        }
        const size_t from = static_cast<size_t>(offset - mStart);
        bytes.assign(mData, from, std::min(want, mData.size() - from));
    }

  private:
    static constexpr size_t kWindow = size_t(256) << 10;

    bool load(int64_t offset, size_t size) {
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

    fz_context* mCtx;
    fz_stream* mStream;
    std::string mData;
    int64_t mStart = 0;
    bool mAtEnd = false;
};

// Reads object `number` at `offset` of `file`, as many bytes as it takes, into `read`.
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
    if (read.parse == RawParse::needsMore)
        read.parse = RawParse::malformed;
}

// An object stream of the input, decoded, and where each of its objects starts.
struct ObjectStream {
    bool usable = false;
    std::string data;
    size_t first = 0;
    std::vector<std::pair<int, size_t>> objects;
};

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
    loaded.usable = loaded.first <= loaded.data.size() &&
                    parseObjectStreamHeader(loaded.data.data(), loaded.first, count, loaded.objects);
    return loaded;
}

// Where object `number` of `stream` starts in its data and where the next object starts, or false.
bool memberBounds(const ObjectStream& stream, int number, size_t& at, size_t& end) {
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

// The input's objects as its own bytes hold them.
class InputObjects {
  public:
    InputObjects(const DocumentState& document, const std::vector<OriginalEntry>& entries)
        : mCtx(document.ctx), mDoc(document.doc), mEntries(entries), mFile(document.ctx, document.doc->file) {
    }

    // Whether object `number` of the input may hold a name longer than MuPDF keeps, found cheaply
    // from its bytes before anything is parsed: false when it surely holds none.
    bool mayHoldLongName(int number, std::string& bytes) {
        if (number <= 0 || static_cast<size_t>(number) >= mEntries.size())
            return false;
        const OriginalEntry& entry = mEntries[static_cast<size_t>(number)];
        if (entry.type != 'n')
            return entry.type == 'o';
        mFile.read(entry.offset, 1024, bytes);
        const size_t end = bytes.find("endobj");
        return end == std::string::npos || holdsLongRun(bytes.data(), end);
    }

    // Object `number` of the input into `read`; false when the input has none.
    bool read(int number, ReadObject& read) {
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

  private:
    const ObjectStream& objectStream(int number) {
        if (auto found = mStreams.find(number); found != mStreams.end())
            return found->second;
        if (mStreams.size() >= kObjectStreamsKept)
            mStreams.clear();
        return mStreams.emplace(number, loadObjectStream(mCtx, mDoc, number)).first->second;
    }

    fz_context* mCtx;
    pdf_document* mDoc;
    const std::vector<OriginalEntry>& mEntries;
    FileWindow mFile;
    std::unordered_map<int, ObjectStream> mStreams;
};

// The keys the document meant to change, for each object it changed, and every key it changed on a
// page (for a page written inside its parent).
struct Intended {
    std::unordered_map<int, std::vector<std::string>> byObject;
    std::vector<std::string> onPages;
};

Intended intendedChanges(const DocumentState& document) {
    Intended intended;
    for (const BoxChange& change : document.changes) {
        const std::string key = pdf_to_name(document.ctx, change.key);
        const int number = document.pageNumbers[static_cast<size_t>(change.index)];
        std::vector<std::string>& keys = intended.byObject[number];
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
        if (std::find(intended.onPages.begin(), intended.onPages.end(), key) == intended.onPages.end())
            intended.onPages.push_back(key);
    }
    for (const DocumentState::EntryPutRight& entry : document.entriesPutRight)
        intended.byObject[entry.object].push_back(entry.key);
    return intended;
}

// Whether `value` holds a name longer than MuPDF keeps, which it can be given back whole: one without
// a NUL byte (MuPDF's names end at one) and without a stray #.
bool holdsLongName(const RawValue& value) {
    const auto restorable = [](const RawValue& name) {
        return name.text.size() > kLongestMuPdfName && !name.strayHash &&
               name.text.find('\0') == std::string::npos;
    };
    if (value.kind == RawValue::Kind::name)
        return restorable(value);
    for (const RawValue& item : value.items)
        if (holdsLongName(item))
            return true;
    for (const auto& [key, item] : value.entries)
        if (restorable(key) || holdsLongName(item))
            return true;
    return false;
}

// The name as MuPDF read it: the first bytes it keeps.
std::string asMuPdfRead(const std::string& name) {
    return name.substr(0, std::min(name.size(), kLongestMuPdfName));
}

// A long name, whole, in place of the one MuPDF cut short, below `object` (MuPDF's copy of `value`,
// direct objects only: an indirect one is an object of its own). Nothing else is changed; whatever
// does not match is left for the check after writing to find.
void restoreNamesBelow(fz_context* ctx, const RawValue& value, pdf_obj* object);

// `value`, an entry or item whose MuPDF copy is `held`, put back whole by `put` where it is a long
// name, or looked into.
template <typename Put> void restoreValue(fz_context* ctx, const RawValue& value, pdf_obj* held, Put&& put) {
    if (value.kind == RawValue::Kind::name) {
        if (!holdsLongName(value))
            return;
        bool cut = false;
        muPdfTry(ctx,
                 [&] { cut = pdf_is_name(ctx, held) && asMuPdfRead(value.text) == pdf_to_name(ctx, held); });
        if (cut)
            put(value.text);
        return;
    }
    restoreNamesBelow(ctx, value, held);
}

void restoreNamesBelow(fz_context* ctx, const RawValue& value, pdf_obj* object) {
    bool direct = false;
    muPdfTry(ctx, [&] { direct = object && !pdf_is_indirect(ctx, object); });
    if (!direct || !holdsLongName(value))
        return;
    if (value.kind == RawValue::Kind::array) {
        int length = -1;
        muPdfTry(ctx, [&] { length = pdf_is_array(ctx, object) ? pdf_array_len(ctx, object) : -1; });
        if (length != static_cast<int>(value.items.size()))
            return;
        for (int k = 0; k < length; ++k) {
            pdf_obj* item = nullptr;
            muPdfTry(ctx, [&] { item = pdf_array_get(ctx, object, k); });
            restoreValue(ctx, value.items[static_cast<size_t>(k)], item, [&](const std::string& whole) {
                muPdfTry(ctx, [&] { pdf_array_put_drop(ctx, object, k, pdf_new_name(ctx, whole.c_str())); });
            });
        }
        return;
    }
    if (value.kind != RawValue::Kind::dictionary)
        return;
    bool dictionary = false;
    muPdfTry(ctx, [&] { dictionary = pdf_is_dict(ctx, object); });
    if (!dictionary)
        return;
    for (const auto& entry : value.entries) {
        // Named, not bound: a lambda below uses them, which C++17 allows only for variables.
        const RawValue& key = entry.first;
        const RawValue& item = entry.second;
        if (key.strayHash || key.text.find('\0') != std::string::npos)
            continue;
        const std::string read = asMuPdfRead(key.text);
        pdf_obj* held = nullptr;
        muPdfTry(ctx, [&] { held = pdf_dict_gets(ctx, object, read.c_str()); });
        if (!held)
            continue;
        if (read != key.text) {
            // The entry goes back under its whole key.
            muPdfTry(ctx, [&] {
                pdf_keep_obj(ctx, held);
                pdf_dict_dels(ctx, object, read.c_str());
                pdf_dict_puts_drop(ctx, object, key.text.c_str(), held);
            });
        }
        const std::string& whole = key.text;
        restoreValue(ctx, item, held, [&](const std::string& name) {
            muPdfTry(ctx, [&] {
                pdf_dict_puts_drop(ctx, object, whole.c_str(), pdf_new_name(ctx, name.c_str()));
            });
        });
    }
}

[[noreturn]] void refuse(const DocumentState& document, int number, int generation, const std::string& what) {
    throw HostException(
        HostError::wouldChange,
        formatted(translated("{1}: refused: object {2} {3} cannot be written back as the file holds it: "
                             "{4}; nothing was written"),
                  {document.path, std::to_string(number), std::to_string(generation), what}));
}

} // namespace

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
    doc->xref_base = doc->num_incremental_sections;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        for (int number = 0; number < length; ++number) {
            const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, number);
            if (entry)
                entries[static_cast<size_t>(number)] = OriginalEntry{entry->type, entry->ofs, entry->gen};
        }
    });
    doc->xref_base = base;
    if (!read)
        entries.clear();
    return entries;
}

void restoreLongNames(DocumentState& document, const std::vector<OriginalEntry>& originals, SaveMode mode) {
    fz_context* ctx = document.ctx;
    InputObjects input(document, originals);
    ReadObject before;
    std::string start;
    const auto restore = [&](int number) {
        if (!input.mayHoldLongName(number, start) || !input.read(number, before) ||
            before.parse != RawParse::done || !holdsLongRun(before.bytes.data(), before.bytes.size()) ||
            !holdsLongName(before.value))
            return;
        pdf_obj* object = nullptr;
        if (!muPdfTry(ctx, [&] { object = pdf_load_object(ctx, document.doc, number); }))
            return;
        restoreNamesBelow(ctx, before.value, object);
        muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, object); });
    };
    if (mode == SaveMode::full) {
        for (size_t number = 1; number < originals.size(); ++number)
            restore(static_cast<int>(number));
        return;
    }
    // An incremental update writes the objects the document changed.
    std::vector<int> changed;
    for (const int page : document.changedPages)
        changed.push_back(document.pageNumbers[static_cast<size_t>(page)]);
    for (const DocumentState::EntryPutRight& entry : document.entriesPutRight)
        changed.push_back(entry.object);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (const int number : changed)
        restore(number);
}

void checkRewrittenObjects(const DocumentState& document, const std::vector<OriginalEntry>& originals,
                           pdf_document* saved, SaveMode mode) {
    fz_context* ctx = document.ctx;
    int length = 0;
    if (!muPdfTry(ctx, [&] { length = pdf_xref_len(ctx, saved); }))
        return;
    const int64_t inputSize = document.doc->file_size;
    const bool encrypted = document.doc->crypt != nullptr;
    const Intended intended = intendedChanges(document);
    static const std::vector<std::string> nothing;
    InputObjects input(document, originals);
    ReadObject before;
    ReadObject after;
    FileWindow written(ctx, saved->file);
    for (int number = 1; number < length; ++number) {
        char type = 0;
        int64_t offset = 0;
        int generation = 0;
        if (!muPdfTry(ctx, [&] {
                const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, saved, number);
                if (entry) {
                    type = entry->type;
                    offset = entry->ofs;
                    generation = entry->gen;
                }
            }))
            continue;
        // An incremental update leaves the input's bytes in place: only what it appended is written anew.
        if (type != 'n' || (mode == SaveMode::incremental && offset < inputSize))
            continue;
        if (!input.read(number, before))
            continue; // new in this save
        if (before.parse != RawParse::done) {
            // The object's own bytes: up to its "endobj", or its stream data, whose bytes are no names.
            const size_t end =
                std::min({before.bytes.find("endobj"), before.bytes.find("stream"), before.bytes.size()});
            if (holdsNameMuPdfMayChange(before.bytes.data(), end))
                refuse(document, number, generation,
                       translated("it holds a name MuPDF may not keep, and it cannot be compared"));
            continue;
        }
        readObjectAt(written, offset, number, after);
        if (after.parse != RawParse::done)
            refuse(document, number, generation, translated("it cannot be read back as written"));
        const auto changed = intended.byObject.find(number);
        std::vector<std::string> except = changed == intended.byObject.end() ? nothing : changed->second;
        if (after.stream)
            except.push_back("Length"); // a stream's length may be written as a number of its own
        if (std::string difference =
                rawDifference(before.value, after.value, except, intended.onPages, !encrypted);
            !difference.empty())
            refuse(document, number, generation, difference);
    }
}

} // namespace host::pdf
