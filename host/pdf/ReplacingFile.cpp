#include "host/pdf/ReplacingFile.h"

#include "host/core/HostException.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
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

} // namespace

ReplacingFile::ReplacingFile(std::string target) : mTarget(std::move(target)) {
    // Names unique within this process by a counter and across processes by the pid; O_EXCL makes
    // sure an existing file is never reused, and a clash just moves on to the next number.
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(mTarget);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        mTemp =
            folder + "/.kalvet-save-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        // Readable by the owner alone until commit gives it the target's permissions: a save cut short
        // never leaves a copy of a private file that others may read.
        fd = open(mTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            fail(mTarget, "cannot create a temporary file in " + folder, errno);
    }
    if (fd < 0)
        fail(mTarget, "cannot create a temporary file in " + folder, EEXIST);
    close(fd);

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
    if (!mCommitted)
        unlink(mTemp.c_str());
}

void ReplacingFile::commit() {
    // The data reaches the disk before the rename makes it visible under the target's name, so a
    // crash cannot leave a target that is renamed but empty.
    const int fd = open(mTemp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(mTarget, "cannot reopen " + mTemp, errno);
    if (fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        fail(mTarget, "cannot flush " + mTemp, error);
    }
    // A file saved over an existing one keeps that file's owner and group where this user may give
    // them (root may; others keep their own), and its permissions, set after the owner since a change
    // of owner clears the set-user and set-group bits.
    if (mTargetOwner >= 0 &&
        fchown(fd, static_cast<uid_t>(mTargetOwner), static_cast<gid_t>(mTargetGroup)) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(mTargetGroup));
    if (fchmod(fd, static_cast<mode_t>(mTargetMode)) != 0) {
        const int error = errno;
        close(fd);
        fail(mTarget, "cannot set the permissions of " + mTemp, error);
    }
    close(fd);
    if (rename(mTemp.c_str(), mTarget.c_str()) != 0)
        fail(mTarget, "cannot replace it with " + mTemp, errno);
    mCommitted = true;
}

} // namespace host
