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
        // 0666 less the umask, as any new file gets.
        fd = open(mTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            fail(mTarget, "cannot create a temporary file in " + folder, errno);
    }
    if (fd < 0)
        fail(mTarget, "cannot create a temporary file in " + folder, EEXIST);
    close(fd);

    // Writers may remove and recreate the temporary (MuPDF's file output does), so the permissions
    // are set at commit, not here.
    struct stat existing;
    if (stat(mTarget.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        mTargetMode = static_cast<int>(existing.st_mode & 07777);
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
    // A file saved over an existing one keeps that file's permissions.
    if (mTargetMode >= 0 && fchmod(fd, static_cast<mode_t>(mTargetMode)) != 0) {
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
