// Temporaries that replace their targets together: rounds flushed to the disk side by side on the
// group's own threads, then renamed over their targets by the caller, each folder flushed once.
#include "host/pdf/ReplacingFile.h"

#include "host/pdf/SaveTemporaries.h"

#include "host/core/Translation.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

using temporaries::failure;
using temporaries::folderOf;
using temporaries::releaseSlot;

namespace {

// How many files, and how many bytes, a group holds at most before it is committed, and how long its
// first file waits at most. Past a few dozen files the shared flush saves little more, and a batch of
// slow or large files still reports its files as it goes.
constexpr size_t kGroupFiles = 64;
constexpr uint64_t kGroupBytes = 256ull << 20;
constexpr std::chrono::milliseconds kGroupWait{1000};
// How many flushes of a group are made at once: flushes waiting side by side are merged by the file
// system into one commit of its journal, and the disk's cache flushes they end with into one.
constexpr size_t kFlushers = 8;

// `path` as replaces() compares it: with every link followed, the folders made absolute.
std::string resolved(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    return error ? path : full.string();
}

// Flushes the folder at `folder` to the disk, so that the names renamed into it are there; "" or why not.
// A file system that cannot flush a folder (EINVAL) keeps its names by other means.
std::string flushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    const int flushed = fsync(fd);
    const int error = errno;
    close(fd);
    return flushed != 0 && error != EINVAL ? std::strerror(error) : std::string();
}

} // namespace

// A round of the group's files: flushed on the group's threads, then put in place by the caller.
struct ReplacingGroup::Round {
    std::vector<std::unique_ptr<ReplacingFile>> files;
    std::vector<std::string> resolved; // each target as replaces() compares it
    std::vector<Outcome> outcomes;     // each file's target, and why it cannot replace it, if it cannot
    std::atomic<size_t> flushing{0};   // the flushes not over yet; at 0, `outcomes` may be read

    bool over() const { return flushing.load(std::memory_order_acquire) == 0; }
};

// The threads that flush the group's rounds, and let go of the files they replaced, while the caller
// goes on: up to kFlushers, started as the work needs them, with the interruptions blocked (the signal
// handler runs on the caller's thread, which is the one that renames). Work that finds no thread to run
// on is done by the caller.
class ReplacingGroup::Flushers {
  public:
    Flushers() = default;
    Flushers(const Flushers&) = delete;
    Flushers& operator=(const Flushers&) = delete;
    // Every task given is done before the threads end.
    ~Flushers() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mEnding = true;
        }
        mWork.notify_all();
        for (std::thread& thread : mThreads)
            thread.join();
    }

    // Runs `task` on one of the threads, or here when there is none.
    void run(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mIdle == 0 && mThreads.size() < kFlushers && !mEnding)
                startThread();
            if (!mThreads.empty()) {
                mTasks.push_back(std::move(task));
                task = nullptr;
            }
        }
        if (task)
            task();
        else
            mWork.notify_one();
    }

    // Waits until `done()` holds; it is asked again each time a task ends.
    template <class Done> void waitUntil(Done done) {
        std::unique_lock<std::mutex> lock(mMutex);
        mTaskEnded.wait(lock, done);
    }

  private:
    // Called with mMutex held.
    void startThread() {
        sigset_t interruptions, before;
        sigemptyset(&interruptions);
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&interruptions, signalNumber);
        pthread_sigmask(SIG_BLOCK, &interruptions, &before); // the new thread starts with this mask
        try {
            mThreads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // the threads there are take the work, or the caller does
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    void work() {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            ++mIdle;
            mWork.wait(lock, [this] { return mEnding || !mTasks.empty(); });
            --mIdle;
            if (mTasks.empty())
                return;
            std::function<void()> task = std::move(mTasks.front());
            mTasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
            mTaskEnded.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWork, mTaskEnded;
    std::deque<std::function<void()>> mTasks;
    std::vector<std::thread> mThreads;
    size_t mIdle = 0;
    bool mEnding = false;
};

ReplacingGroup::ReplacingGroup() = default;

ReplacingGroup::~ReplacingGroup() {
    mFlushers.reset(); // its threads are done with the round before it goes (its temporaries with it)
}

void ReplacingGroup::add(std::unique_ptr<ReplacingFile> file) {
    if (mWaiting.empty())
        mFirstAdded = std::chrono::steady_clock::now();
    struct stat written;
    if (stat(file->path().c_str(), &written) == 0)
        mBytes += static_cast<uint64_t>(written.st_size);
    mWaitingResolved.push_back(resolved(file->target()));
    mWaiting.push_back(std::move(file));
}

size_t ReplacingGroup::size() const {
    return mWaiting.size() + (mRound ? mRound->files.size() : 0);
}

bool ReplacingGroup::due() const {
    return mWaiting.size() >= kGroupFiles || mBytes >= kGroupBytes ||
           (!mWaiting.empty() && std::chrono::steady_clock::now() - mFirstAdded >= kGroupWait);
}

bool ReplacingGroup::replaces(const std::string& path) const {
    if (size() == 0)
        return false;
    const std::string wanted = resolved(path);
    auto among = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), wanted) != names.end();
    };
    return among(mWaitingResolved) || (mRound && among(mRound->resolved));
}

std::vector<ReplacingGroup::Outcome> ReplacingGroup::flush() {
    std::vector<Outcome> earlier = putFlushedInPlace(true);
    if (mWaiting.empty())
        return earlier;
    mRound = std::make_unique<Round>();
    Round& round = *mRound;
    round.files = std::move(mWaiting);
    round.resolved = std::move(mWaitingResolved);
    round.outcomes.resize(round.files.size());
    for (size_t i = 0; i < round.files.size(); ++i)
        round.outcomes[i].target = round.files[i]->target();
    mWaiting.clear();
    mWaitingResolved.clear();
    mBytes = 0;
    if (round.files.size() == 1) {
        // One file has nothing to share its flush with: it is flushed here, which costs less than
        // handing it to a thread (a command that saves one file, or a job of serve).
        round.outcomes.front().error = round.files.front()->flushNow();
        return earlier;
    }
    round.flushing = round.files.size();
    if (!mFlushers)
        mFlushers = std::make_unique<Flushers>();
    Flushers& flushers = *mFlushers;
    // One task gives every file its target's permissions and starts its writing, so that the file system
    // takes them all into the one journal commit the first flush waits for; the flushes after it find
    // their data written already. They are made side by side, so that the disk's cache flushes they each
    // end with are merged rather than waited for one after the other. The data reaches the disk before a
    // rename makes it visible under the target's name, so a crash cannot leave a target that is renamed
    // but empty.
    flushers.run([&round, &flushers] {
        // The round may be gone once its last flush is over: nothing of it is touched after that flush
        // is handed on.
        const size_t count = round.files.size();
        std::vector<int> fds(count, -1);
        for (size_t i = 0; i < count; ++i) {
            fds[i] = round.files[i]->reopenForFlush(round.outcomes[i].error);
            if (fds[i] >= 0)
                (void)sync_file_range(fds[i], 0, 0, SYNC_FILE_RANGE_WRITE);
        }
        for (size_t i = 0; i < count; ++i) {
            const int fd = fds[i];
            auto flushOne = [&round, i, fd] {
                if (fd >= 0)
                    round.outcomes[i].error = round.files[i]->flushAndClose(fd);
                round.flushing.fetch_sub(1, std::memory_order_acq_rel);
            };
            flushers.run(flushOne);
        }
    });
    return earlier;
}

std::vector<ReplacingGroup::Outcome> ReplacingGroup::putFlushedInPlace(bool wait) {
    if (!mRound)
        return {};
    Round& round = *mRound;
    if (!round.over()) {
        if (!wait)
            return {};
        mFlushers->waitUntil([&round] { return round.over(); });
    }
    std::vector<ReplacingFile*> files;
    for (const std::unique_ptr<ReplacingFile>& file : round.files)
        files.push_back(file.get());
    std::vector<Outcome> outcomes = std::move(round.outcomes);
    std::vector<int> olderFiles;
    putInPlace(files, outcomes, &olderFiles);
    // The files replaced are let go of on the group's threads: the last close of a file gone from its
    // folder is when its blocks are freed.
    for (int fd : olderFiles) {
        if (mFlushers)
            mFlushers->run([fd] { close(fd); });
        else
            close(fd);
    }
    mRound.reset(); // removes the temporaries that did not replace their targets
    return outcomes;
}

std::vector<ReplacingGroup::Outcome> ReplacingGroup::commit() {
    std::vector<Outcome> outcomes = flush();
    std::vector<Outcome> last = putFlushedInPlace(true);
    outcomes.insert(outcomes.end(), std::make_move_iterator(last.begin()),
                    std::make_move_iterator(last.end()));
    return outcomes;
}

void ReplacingGroup::putInPlace(const std::vector<ReplacingFile*>& files, std::vector<Outcome>& outcomes,
                                std::vector<int>* olderFiles) {
    std::vector<std::string> folders;
    std::vector<size_t> renamed;
    for (size_t i = 0; i < files.size(); ++i) {
        ReplacingFile& file = *files[i];
        if (!outcomes[i].error.empty())
            continue;
        const int older = olderFiles != nullptr && file.mTargetOwner >= 0
                              ? open(file.mTarget.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)
                              : -1;
        if (rename(file.mTemp.c_str(), file.mTarget.c_str()) != 0) {
            outcomes[i].error = failure(
                file.mTarget, formatted(translated("cannot replace it with {1}"), {file.mTemp}), errno);
            if (older >= 0)
                close(older);
            continue;
        }
        if (older >= 0)
            olderFiles->push_back(older);
        releaseSlot(file.mSlot);
        file.mCommitted = true;
        renamed.push_back(i);
        const std::string folder = folderOf(file.mTarget);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const std::string& folder : folders) {
        const std::string error = flushFolder(folder);
        if (error.empty())
            continue;
        for (size_t i : renamed)
            if (folderOf(outcomes[i].target) == folder)
                outcomes[i].error = outcomes[i].target + ": replaced, but its folder " + folder +
                                    " could not be flushed to the disk: " + error;
    }
}

} // namespace host
