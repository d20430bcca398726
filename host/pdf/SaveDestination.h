// Where the bytes of a saved PDF document go: a file, or memory. The one write path of a save
// (PdfSaving.cpp) writes through a destination and reads the result back from it; the two
// destinations differ in nothing else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct fz_context;
struct fz_output;
struct fz_stream;

namespace host::pdf {

// An output into memory that behaves as a file does (SaveDestination.cpp).
struct MemoryFile;

class SaveDestination {
  public:
    virtual ~SaveDestination() = default;

    // The output MuPDF writes the document into. It can seek, tell, truncate and be read back, all of
    // which an incremental save needs. Raises fileWrite (or general, memory running out) naming the
    // target.
    virtual fz_output* output() = 0;
    // MuPDF has written the document and closed the output: the bytes are all there.
    virtual void written() = 0;
    // The bytes written from `offset` to the end; empty from the end on.
    virtual std::string tail(int64_t offset) = 0;
    // Puts `bytes` in place of everything from `offset` to the end.
    virtual void replaceTail(int64_t offset, const std::string& bytes) = 0;
    // A MuPDF stream over the bytes written, to read them back as a reader would. MuPDF calls: run it
    // inside muPdfTry.
    virtual fz_stream* openWritten() = 0;
};

// The file at `path` (empty, made for the save), called `target` in messages.
class FileDestination : public SaveDestination {
  public:
    FileDestination(fz_context* ctx, std::string path, std::string target);
    ~FileDestination() override;
    FileDestination(const FileDestination&) = delete;
    FileDestination& operator=(const FileDestination&) = delete;

    fz_output* output() override;
    void written() override;
    std::string tail(int64_t offset) override;
    void replaceTail(int64_t offset, const std::string& bytes) override;
    fz_stream* openWritten() override;

  private:
    fz_context* mCtx;
    std::string mPath;
    std::string mTarget;
    fz_output* mOutput = nullptr;
};

// Memory, called `target` in messages; bytes() holds what was written.
class MemoryDestination : public SaveDestination {
  public:
    // `expectedSize`: about how many bytes the save writes (an incremental save writes the whole input
    // first), so that the memory is taken at once rather than grown by doubling and copying.
    MemoryDestination(fz_context* ctx, std::string target, size_t expectedSize = 0);
    ~MemoryDestination() override;
    MemoryDestination(const MemoryDestination&) = delete;
    MemoryDestination& operator=(const MemoryDestination&) = delete;

    fz_output* output() override;
    void written() override;
    std::string tail(int64_t offset) override;
    void replaceTail(int64_t offset, const std::string& bytes) override;
    fz_stream* openWritten() override;

    // What was written, once written() has been called.
    std::string& bytes() { return mBytes; }

  private:
    // Gives MuPDF's output and buffer back.
    void release();

    fz_context* mCtx;
    std::string mTarget;
    // MuPDF writes into a buffer of its own, so that what the save spends counts as MuPDF's memory; the
    // bytes move into mBytes when it is done.
    std::unique_ptr<MemoryFile> mFile;
    size_t mExpectedSize;
    fz_output* mOutput = nullptr;
    std::string mBytes;
};

} // namespace host::pdf
