// The temporary files of saves: their names, the slots an interruption removes them by, and the removal
// of what killed saves left.
#include "host/pdf/SaveTemporaries.h"

#include "host/pdf/Interruption.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// The temporary files being written now, removed when the process is interrupted (Ctrl-C, SIGTERM,
// SIGHUP) so that an interrupted save leaves nothing behind; kill -9 cannot be caught, and the next
// process that saves into the folder removes what they left. Each slot points at the name a
// ReplacingFile holds, or is null; the handler may only make async-signal-safe calls, and reading an
// atomic pointer is one. A batch keeps up to a group's files waiting at once (ReplacingGroup::due), well
// below the slots; a temporary that finds none free is still removed by the next run.
constexpr int kInterruptSlots = 256;
std::atomic<const char*> gInterruptedTemps[kInterruptSlots];
static_assert(std::atomic<const char*>::is_always_lock_free, "the signal handler reads the slots");

} // namespace

void removeInterruptedTemporaries() {
    for (std::atomic<const char*>& slot : gInterruptedTemps)
        if (const char* temp = slot.load())
            unlink(temp);
}

namespace temporaries {

namespace {

// True when `text` is one or more digits; its value in `value`.
bool readDigits(const std::string& text, long& value) {
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stol(text);
    return true;
}

} // namespace

std::string folderOf(const std::string& target) {
    const auto slash = target.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return target.substr(0, slash);
}

std::string machineName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    std::string safe;
    for (const char* c = name; *c != '\0'; ++c)
        safe += std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' ? *c : '_';
    return safe;
}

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

std::string failure(const std::string& target, const std::string& what, int error) {
    return target + ": " + what + ": " + std::strerror(error);
}

} // namespace temporaries

} // namespace host
