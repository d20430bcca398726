// The input's objects as its own bytes hold them, read by our own parser (RawObject.h) rather than
// MuPDF's: where the input held each object before a save, its bytes in the file or in an object stream,
// and the value they hold. The check after a save (PdfRewriteCheck.h) and the giving back of long names
// (PdfLongNames.h) compare MuPDF's copies with them.
#pragma once

#include "host/pdf/RawObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct fz_context;
struct fz_stream;
struct pdf_document;

namespace host::pdf {

struct DocumentState;

// Where the input holds an object: type 'n' at `offset` in its bytes, 'o' in the object stream
// numbered `offset`, anything else not at all.
struct OriginalEntry {
    char type = 0;
    int64_t offset = 0;
    int generation = 0;
};

// Where the input holds each object, by number, as it was read (before any change of the document's),
// taken before a save: MuPDF's writing moves the document's own entries to the written file.
std::vector<OriginalEntry> originalEntries(const DocumentState& document);

// The bytes of object `number` in the object stream numbered `stream` of `doc`, decoded, from where it
// starts to where the next one starts; empty when the stream cannot be read or does not hold it.
std::string objectStreamMember(fz_context* ctx, pdf_document* doc, int stream, int number);

// Whether `bytes` hold a run of more characters after a slash than MuPDF keeps of a name: no name
// decodes to more bytes than it is written with, so bytes without one hold no long name.
bool holdsLongRun(const char* bytes, size_t size);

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
    void read(int64_t offset, size_t want, std::string& bytes);

  private:
    static constexpr size_t kWindow = size_t(256) << 10;

    bool load(int64_t offset, size_t size);

    fz_context* mCtx;
    fz_stream* mStream;
    std::string mData;
    int64_t mStart = 0;
    bool mAtEnd = false;
};

// Reads object `number` at `offset` of `file`, as many bytes as it takes, into `read`.
void readObjectAt(FileWindow& file, int64_t offset, int number, ReadObject& read);

// An object stream of the input, decoded, and where each of its objects starts.
struct ObjectStream {
    bool usable = false;
    std::string data;
    size_t first = 0;
    std::vector<std::pair<int, size_t>> objects;
};

// The input's objects as its own bytes hold them.
class InputObjects {
  public:
    InputObjects(const DocumentState& document, const std::vector<OriginalEntry>& entries);

    // Whether object `number` of the input may hold a name longer than MuPDF keeps, found cheaply
    // from its bytes before anything is parsed: false when it surely holds none.
    bool mayHoldLongName(int number, std::string& bytes);

    // Object `number` of the input into `read`; false when the input has none.
    bool read(int number, ReadObject& read);

  private:
    const ObjectStream& objectStream(int number);

    fz_context* mCtx;
    pdf_document* mDoc;
    const std::vector<OriginalEntry>& mEntries;
    FileWindow mFile;
    std::unordered_map<int, ObjectStream> mStreams;
};

} // namespace host::pdf
