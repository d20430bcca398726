// Where the bytes of a saved PDF document go: a file through MuPDF's file output and stdio, or memory
// through an output that behaves as a file does.
#include "host/pdf/SaveDestination.h"
#include "host/pdf/PdfShared.h"

#include "host/core/HostException.h"
#include "host/pdf/FileStream.h"
#include "host/pdf/MuPdfTry.h"

#include <mupdf/fitz.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace host::pdf {

// An output into memory that behaves as a file does: it can seek, tell, truncate and be read back, all
// of which an incremental save needs. MuPDF's own buffer output cannot seek.
struct MemoryFile {
    fz_buffer* buffer = nullptr;
    size_t position = 0;
};

namespace {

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

// A stdio file that closes when it goes.
struct OpenFile {
    std::FILE* file;
    ~OpenFile() {
        if (file)
            std::fclose(file);
    }
};

} // namespace

FileDestination::FileDestination(fz_context* ctx, std::string path, std::string target)
    : mCtx(ctx), mPath(std::move(path)), mTarget(std::move(target)) {}

FileDestination::~FileDestination() {
    muPdfRelease(mCtx, [&] { fz_drop_output(mCtx, mOutput); });
}

fz_output* FileDestination::output() {
    // Opened for appending, MuPDF writes into the file as it is, owner-only, instead of removing it and
    // making a new one with the umask's permissions; it is empty, so nothing comes before.
    if (const MuPdfOutcome opened =
            muPdfTry(mCtx, [&] { mOutput = fz_new_output_with_path(mCtx, mPath.c_str(), 1); });
        !opened)
        raiseMuPdfFailure(mCtx, opened, HostError::fileWrite, mTarget);
    return mOutput;
}

void FileDestination::written() {
    muPdfRelease(mCtx, [&] { fz_drop_output(mCtx, mOutput); });
    mOutput = nullptr;
}

std::string FileDestination::tail(int64_t offset) {
    const OpenFile in{std::fopen(mPath.c_str(), "rb")};
    if (!in.file)
        throw HostException(HostError::fileWrite,
                            mTarget + ": cannot reopen the written file: " + std::strerror(errno));
    if (fseeko(in.file, static_cast<off_t>(offset), SEEK_SET) != 0)
        throw HostException(HostError::fileWrite,
                            mTarget + ": cannot read the written file back: " + std::strerror(errno));
    std::string bytes;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in.file)) > 0;)
        bytes.append(chunk, n);
    if (std::ferror(in.file))
        throw HostException(HostError::fileWrite,
                            mTarget + ": cannot read the written file back: " + std::strerror(errno));
    return bytes;
}

void FileDestination::replaceTail(int64_t offset, const std::string& bytes) {
    const OpenFile out{std::fopen(mPath.c_str(), "r+b")};
    if (!out.file)
        throw HostException(HostError::fileWrite,
                            mTarget + ": cannot reopen the written file: " + std::strerror(errno));
    // Written over the old tail from the same place, and the file cut where the new one ends.
    if (fseeko(out.file, static_cast<off_t>(offset), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size() || std::fflush(out.file) != 0 ||
        ftruncate(fileno(out.file), static_cast<off_t>(offset) + static_cast<off_t>(bytes.size())) != 0)
        throw HostException(
            HostError::fileWrite,
            mTarget + ": cannot write the written file's cross-reference again: " + std::strerror(errno));
}

fz_stream* FileDestination::openWritten() {
    return openFileStream(mCtx, mPath.c_str());
}

MemoryDestination::MemoryDestination(fz_context* ctx, std::string target, size_t expectedSize)
    : mCtx(ctx), mTarget(std::move(target)), mFile(std::make_unique<MemoryFile>()),
      mExpectedSize(expectedSize) {}

MemoryDestination::~MemoryDestination() {
    release();
}

void MemoryDestination::release() {
    muPdfRelease(mCtx, [&] {
        fz_drop_output(mCtx, mOutput);
        fz_drop_buffer(mCtx, mFile->buffer);
    });
    mOutput = nullptr;
    mFile->buffer = nullptr;
}

fz_output* MemoryDestination::output() {
    MemoryFile* file = mFile.get();
    const MuPdfOutcome made = muPdfTry(mCtx, [&] {
        file->buffer = fz_new_buffer(mCtx, std::max<size_t>(4096, mExpectedSize));
        mOutput = fz_new_output(mCtx, 0, file, memoryFileWrite, nullptr, nullptr);
        mOutput->seek = memoryFileSeek;
        mOutput->tell = memoryFileTell;
        mOutput->truncate = memoryFileTruncate;
        mOutput->as_stream = memoryFileRead;
    });
    if (!made)
        raiseMuPdfFailure(mCtx, made, HostError::fileWrite, mTarget);
    return mOutput;
}

void MemoryDestination::written() {
    unsigned char* data = nullptr;
    size_t size = 0;
    const MuPdfOutcome read = muPdfTry(mCtx, [&] { size = fz_buffer_storage(mCtx, mFile->buffer, &data); });
    if (!read)
        raiseMuPdfFailure(mCtx, read, HostError::fileWrite, mTarget);
    mBytes.assign(reinterpret_cast<const char*>(data), size);
    release();
}

std::string MemoryDestination::tail(int64_t offset) {
    if (offset < 0 || static_cast<uint64_t>(offset) >= mBytes.size())
        return std::string();
    return mBytes.substr(static_cast<size_t>(offset));
}

void MemoryDestination::replaceTail(int64_t offset, const std::string& bytes) {
    mBytes.resize(static_cast<size_t>(std::max<int64_t>(offset, 0)), '\0');
    mBytes += bytes;
}

fz_stream* MemoryDestination::openWritten() {
    // Read where they are: the bytes stay as they are while the stream reads them.
    return fz_open_memory(mCtx, reinterpret_cast<const unsigned char*>(mBytes.data()), mBytes.size());
}

} // namespace host::pdf
