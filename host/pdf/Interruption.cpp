#include "host/pdf/Interruption.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace host {

namespace {

// Two buffers for the notice: the program writes the one the handler does not read, then makes it the
// one it reads. Reading an atomic index is async-signal-safe.
struct Notice {
    char text[2048];
    size_t size;
};
Notice gNotices[2];
std::atomic<int> gShownNotice{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the index");

extern "C" void endInterruptedRun(int signalNumber) {
    removeInterruptedTemporaries();
    const int shown = gShownNotice.load();
    if (shown >= 0)
        (void)!write(STDERR_FILENO, gNotices[shown].text, gNotices[shown].size);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

} // namespace

void catchInterruptions() {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current;
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ending = {};
            ending.sa_handler = endInterruptedRun;
            sigemptyset(&ending.sa_mask);
            sigaction(signalNumber, &ending, nullptr);
        }
    }
}

void setInterruptionNotice(const std::string& line) {
    if (line.empty()) {
        gShownNotice.store(-1);
        return;
    }
    const int next = gShownNotice.load() == 0 ? 1 : 0;
    Notice& notice = gNotices[next];
    // A notice longer than the buffer is cut, ending with its line's end all the same.
    notice.size = std::min(line.size(), sizeof notice.text - 1);
    std::memcpy(notice.text, line.data(), notice.size);
    if (notice.text[notice.size - 1] != '\n')
        notice.text[notice.size++] = '\n';
    gShownNotice.store(next);
}

} // namespace host
