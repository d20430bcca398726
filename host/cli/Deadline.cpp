#include "Deadline.h"

#include "host/pdf/MuPdfLimits.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace cli {

Deadline::Deadline(double seconds, std::string missed, int exitCode)
    : mMissed(std::move(missed)), mExitCode(exitCode) {
    if (seconds > 0)
        mWatcher = std::thread([this, seconds] { watch(seconds); });
}

Deadline::~Deadline() {
    finish();
}

void Deadline::finish() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFinished = true;
    }
    mChanged.notify_all();
    if (mWatcher.joinable())
        mWatcher.join();
}

void Deadline::watch(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto limit =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::unique_lock<std::mutex> lock(mMutex);
    if (mChanged.wait_until(lock, limit, [this] { return mFinished; }))
        return;
    host::stopRendering();
    const auto grace =
        limit + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kGraceSeconds));
    if (mChanged.wait_until(lock, grace, [this] { return mFinished; }))
        return;
    // The work did not stop: nothing has been written yet, so ending the process leaves nothing behind.
    // write(2) and _Exit, as the other thread is still inside MuPDF.
    const ssize_t written = ::write(STDERR_FILENO, mMissed.data(), mMissed.size());
    (void)written;
    std::_Exit(mExitCode);
}

} // namespace cli
