// A temporary file beside its target, made, flushed to the disk and renamed over the target, or
// removed; ReplacingGroup.cpp puts a group of them in place together.
#include "host/pdf/ReplacingFile.h"

#include "host/pdf/SaveTemporaries.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

using temporaries::failure;
using temporaries::folderOf;
using temporaries::kTempPrefix;
using temporaries::machineName;
using temporaries::releaseSlot;
using temporaries::removeOnInterrupt;
using temporaries::removeTemporariesOfKilledSaves;

namespace {

[[noreturn]] void fail(const std::string& target, const std::string& what, int error) {
    throw HostException(HostError::fileWrite, target + ": " + what + ": " + std::strerror(error));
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
        fail(mTarget, formatted(translated("cannot create a temporary file in {1}"), {folder}), error);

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

int ReplacingFile::reopenForFlush(std::string& error) const {
    const int fd = open(mTemp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = failure(mTarget, formatted(translated("cannot reopen {1}"), {mTemp}), errno);
        return -1;
    }
    // The owner and group first, since a change of owner clears the set-user and set-group bits.
    if (mTargetOwner >= 0 &&
        fchown(fd, static_cast<uid_t>(mTargetOwner), static_cast<gid_t>(mTargetGroup)) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(mTargetGroup));
    if (fchmod(fd, static_cast<mode_t>(mTargetMode)) != 0) {
        error = failure(mTarget, formatted(translated("cannot set the permissions of {1}"), {mTemp}), errno);
        close(fd);
        return -1;
    }
    return fd;
}

std::string ReplacingFile::flushAndClose(int fd) const {
    const std::string error =
        fsync(fd) != 0 ? failure(mTarget, formatted(translated("cannot flush {1}"), {mTemp}), errno)
                       : std::string();
    close(fd);
    return error;
}

std::string ReplacingFile::flushNow() const {
    std::string error;
    const int fd = reopenForFlush(error);
    return fd >= 0 ? flushAndClose(fd) : error;
}

void ReplacingFile::commit() {
    std::vector<ReplacingGroup::Outcome> outcomes(1);
    outcomes[0].target = mTarget;
    outcomes[0].error = flushNow();
    ReplacingGroup::putInPlace({this}, outcomes, nullptr);
    if (!outcomes[0].error.empty())
        throw HostException(HostError::fileWrite, outcomes[0].error);
}

} // namespace host
