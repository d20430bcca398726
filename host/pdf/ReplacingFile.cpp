#include "host/pdf/ReplacingFile.h"

#include "host/core/HostException.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>
#include <utility>

#include <dirent.h>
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

// The temporary file being written now, removed when the process is interrupted (Ctrl-C, SIGTERM,
// SIGHUP) so that an interrupted save leaves nothing behind; kill -9 cannot be caught, and the next
// process that saves into the folder removes what it left. A fixed buffer, as the handler may only make
// async-signal-safe calls.
char gInterruptedTemp[4096];
volatile sig_atomic_t gTempPending = 0;

extern "C" void removeTempAndDie(int signalNumber) {
    if (gTempPending)
        unlink(gInterruptedTemp);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Removes `temp` on SIGINT, SIGTERM and SIGHUP, where their action is still the default one.
void removeOnInterrupt(const std::string& temp) {
    gTempPending = 0;
    if (temp.size() >= sizeof gInterruptedTemp)
        return;
    std::memcpy(gInterruptedTemp, temp.c_str(), temp.size() + 1);
    gTempPending = 1;
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current;
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction removing = {};
            removing.sa_handler = removeTempAndDie;
            sigemptyset(&removing.sa_mask);
            sigaction(signalNumber, &removing, nullptr);
        }
    }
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
        removeOnInterrupt(mTemp);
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
    gTempPending = 0;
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
    gTempPending = 0;
    mCommitted = true;
}

} // namespace host
