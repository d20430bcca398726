#include "host/pdf/MuPdfLimits.h"
#include "host/pdf/PdfShared.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// Each block carries its size in a header as wide as the strictest alignment malloc gives, so that the
// block after it stays as aligned as malloc's own.
constexpr std::size_t kHeader = alignof(std::max_align_t);

std::atomic<std::size_t> gMuPdfBudget{0};
std::atomic<std::size_t> gMuPdfInUse{0};
std::atomic<bool> gMuPdfRanOut{false};
std::atomic<std::size_t> gMuPdfRefused{0};

// Takes `bytes` from the budget; false (and nothing taken) when they do not fit.
bool take(std::size_t bytes) {
    std::size_t used = gMuPdfInUse.load();
    do {
        if (bytes > gMuPdfBudget.load() || used > gMuPdfBudget.load() - bytes) {
            gMuPdfRanOut = true;
            ++gMuPdfRefused;
            return false;
        }
    } while (!gMuPdfInUse.compare_exchange_weak(used, used + bytes));
    return true;
}

std::size_t sizeOf(void* block) {
    std::size_t size;
    std::memcpy(&size, static_cast<char*>(block) - kHeader, sizeof size);
    return size;
}

void* countedMalloc(void*, std::size_t size) {
    if (size > SIZE_MAX - kHeader || !take(size))
        return nullptr;
    char* raw = static_cast<char*>(std::malloc(kHeader + size));
    if (raw == nullptr) {
        gMuPdfInUse -= size;
        return nullptr;
    }
    std::memcpy(raw, &size, sizeof size);
    return raw + kHeader;
}

void countedFree(void*, void* block) {
    if (block == nullptr)
        return;
    gMuPdfInUse -= sizeOf(block);
    std::free(static_cast<char*>(block) - kHeader);
}

void* countedRealloc(void* user, void* block, std::size_t size) {
    if (block == nullptr)
        return countedMalloc(user, size);
    if (size == 0) {
        countedFree(user, block);
        return nullptr;
    }
    const std::size_t old = sizeOf(block);
    if (size > SIZE_MAX - kHeader || (size > old && !take(size - old)))
        return nullptr;
    char* raw = static_cast<char*>(std::realloc(static_cast<char*>(block) - kHeader, kHeader + size));
    if (raw == nullptr) {
        if (size > old)
            gMuPdfInUse -= size - old;
        return nullptr; // the old block stays as it was
    }
    if (size < old)
        gMuPdfInUse -= old - size;
    std::memcpy(raw, &size, sizeof size);
    return raw + kHeader;
}

const fz_alloc_context kCountedAllocator = {nullptr, countedMalloc, countedRealloc, countedFree};

fz_cookie gRenderCookie{};
std::atomic<bool> gRenderingStopped{false};

} // namespace

void limitMuPdfMemory(std::size_t bytes) {
    // A context counts against the budget or not from when it is made: those kept from closed documents
    // go when that changes.
    if ((gMuPdfBudget.exchange(bytes) == 0) != (bytes == 0))
        pdf::dropSpareContexts();
}

const fz_alloc_context* pdf::muPdfAllocator() {
    return gMuPdfBudget.load() > 0 ? &kCountedAllocator : nullptr;
}

bool muPdfMemoryRanOut() {
    return gMuPdfRanOut;
}

std::size_t muPdfAllocationsRefused() {
    return gMuPdfRefused;
}

void stopRendering() {
    gRenderingStopped = true;
    // MuPDF reads the flag between the operators it draws; it is meant to be set from another thread.
    gRenderCookie.abort = 1;
}

fz_cookie* pdf::renderCookie() {
    return &gRenderCookie;
}

bool renderingStopped() {
    return gRenderingStopped;
}

} // namespace host
