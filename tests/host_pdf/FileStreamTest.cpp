// The block-reading file stream the PDF store opens files with: every seek and read gives the file's
// own bytes, whether it lands inside the block held, beyond it or before it.
#include "TestSupport.h"

#include "host/pdf/FileStream.h"
#include "host/pdf/MuPdfTry.h"

#include <mupdf/fitz.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct SeekAndRead {
    const char* label;
    int64_t offset;
    int whence;
    size_t length; // bytes read after the seek
};

TEST(PdfFileStream, GivesTheFilesBytesWhereverASeekLands) {
    const kalvet_test::TempFolder folder;
    // 600 KiB of bytes that differ from place to place: more than two blocks of the stream.
    std::string bytes(600 * 1024, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    const std::string path = folder.join("bytes.bin");
    kalvet_test::writeBytes(path, bytes);

    const int64_t size = static_cast<int64_t>(bytes.size());
    const SeekAndRead steps[] = {
        {"from the start", 0, SEEK_SET, 100},
        {"forward inside the block", 5000, SEEK_SET, 300},
        {"back inside the block", 10, SEEK_SET, 50},
        {"across the block's end", 256 * 1024 - 20, SEEK_SET, 40},
        {"far beyond the block", 500 * 1024, SEEK_SET, 1000},
        {"back before the block", 1234, SEEK_SET, 10},
        {"relative, forward", 70000, SEEK_CUR, 64},
        {"relative, backward", -200, SEEK_CUR, 64},
        {"from the end", -1024, SEEK_END, 1024},
        {"the last byte", -1, SEEK_END, 1},
        {"a read longer than a block", 1000, SEEK_SET, 300 * 1024},
    };
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx, nullptr);
    fz_stream* stream = nullptr;
    ASSERT_TRUE(host::muPdfTry(ctx, [&] { stream = host::pdf::openFileStream(ctx, path.c_str()); }))
        << host::muPdfReason(ctx);
    int64_t position = 0; // where the stream should be, worked out from the steps
    for (const SeekAndRead& step : steps) {
        SCOPED_TRACE(step.label);
        position = step.whence == SEEK_SET   ? step.offset
                   : step.whence == SEEK_CUR ? position + step.offset
                                             : size + step.offset;
        std::string read(step.length, '\0');
        size_t got = 0;
        int64_t told = -1;
        EXPECT_TRUE(host::muPdfTry(ctx, [&] {
            fz_seek(ctx, stream, step.offset, step.whence);
            told = fz_tell(ctx, stream);
            got = fz_read(ctx, stream, reinterpret_cast<unsigned char*>(read.data()), read.size());
        })) << host::muPdfReason(ctx);
        EXPECT_EQ(told, position);
        ASSERT_EQ(got, step.length);
        EXPECT_TRUE(read == bytes.substr(static_cast<size_t>(position), step.length));
        position += static_cast<int64_t>(got);
        EXPECT_EQ(fz_tell(ctx, stream), position);
    }
    // At the end: nothing more to read.
    unsigned char byte = 0;
    size_t atEnd = 1;
    EXPECT_TRUE(host::muPdfTry(ctx, [&] {
        fz_seek(ctx, stream, 0, SEEK_END);
        atEnd = fz_read(ctx, stream, &byte, 1);
    })) << host::muPdfReason(ctx);
    EXPECT_EQ(atEnd, 0u);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
}

TEST(PdfFileStream, AFileThatCannotBeOpenedRaisesMuPdfsError) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx, nullptr);
    EXPECT_FALSE(host::muPdfTry(
        ctx, [&] { fz_drop_stream(ctx, host::pdf::openFileStream(ctx, "/no/such/file.pdf")); }));
    const std::string message = host::muPdfReason(ctx);
    EXPECT_NE(message.find("No such file"), std::string::npos) << message;
    fz_drop_context(ctx);
}

} // namespace
