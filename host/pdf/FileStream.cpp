/*
 * A read-only MuPDF stream over a file descriptor that holds one block of the file. nextBlock
 * refills the block with pread at the stream's position. seekBlock moves within the held block, or
 * else empties the buffer so that the next refill reads from the target. dropState closes the
 * file.
 */
#include "host/pdf/FileStream.h"

#include <mupdf/fitz.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::pdf {

namespace {

constexpr size_t kBlockSize = 256 * 1024;

// The open file and the block of it held: `blockLength` bytes read from `blockStart`. MuPDF's own
// position (`stm->pos`) is that of the end of what `rp`..`wp` holds, as its streams expect.
struct FileState {
    int fd = -1;
    int64_t blockStart = 0;
    size_t blockLength = 0;
    unsigned char block[kBlockSize];
};

int nextBlock(fz_context* ctx, fz_stream* stm, size_t) {
    auto* state = static_cast<FileState*>(stm->state);
    ssize_t n;
    do
        n = pread(state->fd, state->block, kBlockSize, static_cast<off_t>(stm->pos));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "read error: %s", std::strerror(errno));
    state->blockStart = stm->pos;
    state->blockLength = static_cast<size_t>(n);
    stm->rp = state->block;
    stm->wp = state->block + n;
    stm->pos += n;
    if (n == 0)
        return EOF;
    // As MuPDF expects, the first byte is returned and rp is left just past it; a read of zero
    // bytes at the end of the file reports EOF with an empty block.
    return *stm->rp++;
}

void seekBlock(fz_context* ctx, fz_stream* stm, int64_t offset, int whence) {
    auto* state = static_cast<FileState*>(stm->state);
    int64_t target = offset;
    if (whence == SEEK_CUR) {
        // The logical position is the stream's position minus the bytes still unread in the
        // buffer.
        target = stm->pos - (stm->wp - stm->rp) + offset;
    } else if (whence == SEEK_END) {
        struct stat info;
        if (fstat(state->fd, &info) != 0)
            fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek: %s", std::strerror(errno));
        target = static_cast<int64_t>(info.st_size) + offset;
    }
    if (target < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek: %s", std::strerror(EINVAL));
    const int64_t blockEnd = state->blockStart + static_cast<int64_t>(state->blockLength);
    // A target at the block's end is served too: rp then equals wp, and the next read refills from
    // there. blockLength is 0 before the first read and at the end of the file.
    if (state->blockLength > 0 && target >= state->blockStart && target <= blockEnd) {
        // Inside the block held: no system call.
        stm->rp = state->block + (target - state->blockStart);
        stm->wp = state->block + state->blockLength;
        stm->pos = blockEnd;
        return;
    }
    // With the buffer empty and pos at the target, nextBlock reads from the target next.
    stm->rp = stm->wp = state->block;
    stm->pos = target;
}

void dropState(fz_context* ctx, void* opaque) {
    auto* state = static_cast<FileState*>(opaque);
    if (close(state->fd) != 0)
        fz_warn(ctx, "close error: %s", std::strerror(errno));
    delete state;
}

} // namespace

fz_stream* openFileStream(fz_context* ctx, const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot open %s: %s", path, std::strerror(errno));
    // Allocated without throwing, so a failure becomes a MuPDF error after the descriptor is
    // closed.
    auto* state = new (std::nothrow) FileState;
    if (state == nullptr) {
        close(fd);
        fz_throw(ctx, FZ_ERROR_MEMORY, "cannot allocate a file stream");
    }
    state->fd = fd;
    // fz_new_stream drops the state itself should it fail.
    fz_stream* stream = fz_new_stream(ctx, state, nextBlock, dropState);
    stream->seek = seekBlock;
    return stream;
}

} // namespace host::pdf
