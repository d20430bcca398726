#include "host/pdf/ReplacingFile.h"

#include "host/pdf/Interruption.h"

#include "host/core/HostException.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

[[noreturn]] void fail(const std::string& target, const std::string& what, int error) {
    throw HostException(HostError::fileWrite, target + ": " + what + ": " + std::strerror(error));
}

// The folder holding `target`: what comes before its last slash, "." when it has none.
std::string folderOf(const std::string& target) {
    const auto slash = target.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return target.substr(0, slash);
}

constexpr char kTempPrefix[] = ".kalvet-save-";

// This machine's name as it goes into a temporary file's name: letters, digits, '.' and '_' only.
std::string machineName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    std::string safe;
    for (const char* c = name; *c != '\0'; ++c)
        safe += std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' ? *c : '_';
    return safe;
}

// True when `text` is one or more digits; its value in `value`.
bool readDigits(const std::string& text, long& value) {
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stol(text);
    return true;
}

// Removes from `folder` the temporary files of saves on this machine that were killed before they
// could remove their own (kill -9, a power cut): names ".kalvet-save-MACHINE-PID-N.tmp" whose process
// no longer runs. A save on another machine sharing the folder has another MACHINE and is left alone;
// so is a file of another user, which this process could not remove anyway.
void removeTemporariesOfKilledSaves(const std::string& folder, const std::string& machine) {
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr)
        return;
    const std::string ours = kTempPrefix + machine + "-";
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.compare(0, ours.size(), ours) != 0 || name.size() < ours.size() + 4 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string numbers = name.substr(ours.size(), name.size() - ours.size() - 4);
        const size_t dash = numbers.find('-');
        long pid = 0, counter = 0;
        if (dash == std::string::npos || !readDigits(numbers.substr(0, dash), pid) ||
            !readDigits(numbers.substr(dash + 1), counter) || pid <= 0 || pid == getpid())
            continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue; // still running (or not ours to ask about)
        const std::string path = folder + "/" + name;
        struct stat file;
        if (lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == geteuid())
            unlink(path.c_str());
    }
    closedir(entries);
}

// The temporary files being written now, removed when the process is interrupted (Ctrl-C, SIGTERM,
// SIGHUP) so that an interrupted save leaves nothing behind; kill -9 cannot be caught, and the next
// process that saves into the folder removes what they left. Each slot points at the name a
// ReplacingFile holds, or is null; the handler may only make async-signal-safe calls, and reading an
// atomic pointer is one. A batch keeps up to a group's files waiting at once (ReplacingGroup::due), well
// below the slots; a temporary that finds none free is still removed by the next run.
constexpr int kInterruptSlots = 256;
std::atomic<const char*> gInterruptedTemps[kInterruptSlots];
static_assert(std::atomic<const char*>::is_always_lock_free, "the signal handler reads the slots");

// Notes `temp` (which must stay in place until released) to be removed on SIGINT, SIGTERM and SIGHUP,
// where their action is still the default one; the slot it took, or -1 when none was free.
int removeOnInterrupt(const char* temp) {
    int taken = -1;
    for (int slot = 0; slot < kInterruptSlots && taken < 0; ++slot) {
        const char* empty = nullptr;
        if (gInterruptedTemps[slot].compare_exchange_strong(empty, temp))
            taken = slot;
    }
    catchInterruptions();
    return taken;
}

void releaseSlot(int& slot) {
    if (slot >= 0)
        gInterruptedTemps[slot].store(nullptr);
    slot = -1;
}

// `what` about `target`, with the system's reason.
std::string failure(const std::string& target, const std::string& what, int error) {
    return target + ": " + what + ": " + std::strerror(error);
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

ReplacingFile::ReplacingFile(std::string target) : mTarget(std::move(target)) {
    // Names unique within this process by a counter, across processes by the pid and across machines
    // sharing a folder by the machine's name; O_EXCL makes sure an existing file is never reused, and
    // a clash just moves on to the next number.
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(mTarget);
    static const std::string machine = machineName(); // read once per process
    // Once per folder and process: a batch of thousands of files into one folder would otherwise read
    // the whole folder again for every file, in time that grows with the square of the files.
    static std::set<std::string> cleanedFolders;
    if (cleanedFolders.insert(folder).second)
        removeTemporariesOfKilledSaves(folder, machine);
    // The interruptions that remove the temporary wait while it is made and noted, so that none comes
    // between the two and leaves a file nobody removes.
    sigset_t interruptions, before;
    sigemptyset(&interruptions);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&interruptions, signalNumber);
    pthread_sigmask(SIG_BLOCK, &interruptions, &before);
    int fd = -1;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && fd < 0 && error == EEXIST; ++attempt) {
        mTemp = folder + "/" + kTempPrefix + machine + "-" + std::to_string(getpid()) + "-" +
                std::to_string(counter++) + ".tmp";
        // Readable by the owner alone until commit gives it the target's permissions: a save cut short
        // never leaves a copy of a private file that others may read.
        fd = open(mTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        error = fd < 0 ? errno : 0;
    }
    if (fd >= 0) {
        close(fd);
        mSlot = removeOnInterrupt(mTemp.c_str());
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0)
        fail(mTarget, "cannot create a temporary file in " + folder, error);

    // The target's permissions and owner are given to the temporary at commit. A new file gets 0666
    // less the umask, as any new file does.
    struct stat existing;
    if (stat(mTarget.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mTargetMode = static_cast<int>(existing.st_mode & 07777);
        mTargetOwner = static_cast<long>(existing.st_uid);
        mTargetGroup = static_cast<long>(existing.st_gid);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mTargetMode = static_cast<int>(0666 & ~mask);
    }
}

ReplacingFile::~ReplacingFile() {
    releaseSlot(mSlot);
    if (!mCommitted)
        unlink(mTemp.c_str());
}

void ReplacingFile::commit() {
    const std::vector<ReplacingGroup::Outcome> outcomes = ReplacingGroup::commitFiles({this});
    if (!outcomes.front().error.empty())
        throw HostException(HostError::fileWrite, outcomes.front().error);
}

namespace {

// How many files, and how many bytes, a group holds at most before it is committed, and how long its
// first file waits at most. Past a few dozen files the shared flush saves little more, and a batch of
// slow or large files still reports its files as it goes.
constexpr size_t kGroupFiles = 64;
constexpr uint64_t kGroupBytes = 256ull << 20;
constexpr std::chrono::milliseconds kGroupWait{1000};
// How many flushes of a group are made at once.
constexpr size_t kFlushers = 8;

// `path` as replaces() compares it: with every link followed, the folders made absolute.
std::string resolved(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    return error ? path : full.string();
}

} // namespace

void ReplacingGroup::add(std::unique_ptr<ReplacingFile> file) {
    if (mFiles.empty())
        mFirstAdded = std::chrono::steady_clock::now();
    struct stat written;
    if (stat(file->path().c_str(), &written) == 0)
        mBytes += static_cast<uint64_t>(written.st_size);
    mResolved.push_back(resolved(file->target()));
    mFiles.push_back(std::move(file));
}

bool ReplacingGroup::due() const {
    return mFiles.size() >= kGroupFiles || mBytes >= kGroupBytes ||
           (!mFiles.empty() && std::chrono::steady_clock::now() - mFirstAdded >= kGroupWait);
}

bool ReplacingGroup::replaces(const std::string& path) const {
    if (mFiles.empty())
        return false;
    const std::string wanted = resolved(path);
    return std::find(mResolved.begin(), mResolved.end(), wanted) != mResolved.end();
}

std::vector<ReplacingGroup::Outcome> ReplacingGroup::commit() {
    std::vector<ReplacingFile*> files;
    for (const std::unique_ptr<ReplacingFile>& file : mFiles)
        files.push_back(file.get());
    std::vector<Outcome> outcomes = commitFiles(files);
    mFiles.clear(); // removes the temporaries that did not replace their targets
    mResolved.clear();
    mBytes = 0;
    return outcomes;
}

std::vector<ReplacingGroup::Outcome> ReplacingGroup::commitFiles(const std::vector<ReplacingFile*>& files) {
    const size_t count = files.size();
    std::vector<Outcome> outcomes(count);
    std::vector<int> fds(count, -1);
    // Each temporary gets the permissions (and, where this user may give them, the owner and group) of
    // the file it replaces before the flush, so that they reach the disk with the data: the owner and
    // group first, since a change of owner clears the set-user and set-group bits.
    for (size_t i = 0; i < count; ++i) {
        const ReplacingFile& file = *files[i];
        outcomes[i].target = file.mTarget;
        fds[i] = open(file.mTemp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fds[i] < 0) {
            outcomes[i].error = failure(file.mTarget, "cannot reopen " + file.mTemp, errno);
            continue;
        }
        if (file.mTargetOwner >= 0 &&
            fchown(fds[i], static_cast<uid_t>(file.mTargetOwner), static_cast<gid_t>(file.mTargetGroup)) != 0)
            (void)!fchown(fds[i], static_cast<uid_t>(-1), static_cast<gid_t>(file.mTargetGroup));
        if (fchmod(fds[i], static_cast<mode_t>(file.mTargetMode)) != 0)
            outcomes[i].error = failure(file.mTarget, "cannot set the permissions of " + file.mTemp, errno);
    }
    // One pass over the disk for them all: each file's writing is started first, so that the file
    // system gathers them all into the one journal commit the first flush waits for, and the flushes
    // after it find their data written already; those are made side by side, so that the disk's cache
    // flushes they each end with are merged rather than waited for one after the other. The data
    // reaches the disk before a rename makes it visible under the target's name, so a crash cannot
    // leave a target that is renamed but empty.
    for (size_t i = 0; i < count; ++i)
        if (outcomes[i].error.empty())
            (void)sync_file_range(fds[i], 0, 0, SYNC_FILE_RANGE_WRITE);
    std::vector<int> flushErrors(count, 0);
    std::atomic<size_t> nextToFlush{0};
    auto flushSome = [&] {
        for (size_t i; (i = nextToFlush++) < count;)
            if (outcomes[i].error.empty() && fsync(fds[i]) != 0)
                flushErrors[i] = errno;
    };
    std::vector<std::thread> flushers;
    for (size_t n = 1; n < std::min<size_t>(count, kFlushers); ++n) {
        try {
            flushers.emplace_back(flushSome);
        } catch (const std::system_error&) {
            break; // the flushes not taken are made by those there are
        }
    }
    flushSome();
    for (std::thread& flusher : flushers)
        flusher.join();
    for (size_t i = 0; i < count; ++i)
        if (flushErrors[i] != 0)
            outcomes[i].error =
                failure(outcomes[i].target, "cannot flush " + files[i]->mTemp, flushErrors[i]);
    for (int fd : fds)
        if (fd >= 0)
            close(fd);
    // Then the renames, and each folder once.
    std::vector<std::string> folders;
    std::vector<size_t> renamed;
    for (size_t i = 0; i < count; ++i) {
        ReplacingFile& file = *files[i];
        if (!outcomes[i].error.empty())
            continue;
        if (rename(file.mTemp.c_str(), file.mTarget.c_str()) != 0) {
            outcomes[i].error = failure(file.mTarget, "cannot replace it with " + file.mTemp, errno);
            continue;
        }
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
    return outcomes;
}

void removeInterruptedTemporaries() {
    for (std::atomic<const char*>& slot : gInterruptedTemps)
        if (const char* temp = slot.load())
            unlink(temp);
}

} // namespace host
