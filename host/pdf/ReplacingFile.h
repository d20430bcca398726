// A temporary file beside a target path that either replaces the target in one rename or disappears.
#pragma once

#include <string>

namespace host {

// Creates an empty temporary file in the target's folder (so the final rename stays on one file
// system). The caller writes it through path(), then commit() renames it over the target. Until
// then the target is not touched, and the destructor removes the temporary unless it was committed,
// so any failure on the way leaves an existing target exactly as it was and nothing new behind.
// SIGINT, SIGTERM and SIGHUP remove the temporary too before they end the process; what a save killed
// outright (kill -9) leaves, the next process that saves into the same folder removes (at its first
// save there). Failures raise
// HostException(fileWrite).
class ReplacingFile {
  public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The temporary file to write.
    const std::string& path() const { return mTemp; }
    // Flushes the temporary to disk and renames it over the target, with the permissions (and, where
    // this user may give them, the owner and group) of the file it replaces; a new file gets 0666 less
    // the umask. Until then the temporary is readable by its owner alone, so its writer must write
    // into the file as it is (MuPDF: an output opened for appending) rather than make it anew.
    void commit();

  private:
    std::string mTarget;
    std::string mTemp;
    // The permission bits the target gets: those of the file it replaces, or those of a new file.
    int mTargetMode = 0;
    // The owner and group of the file the target replaces, or -1 when it is new.
    long mTargetOwner = -1;
    long mTargetGroup = -1;
    bool mCommitted = false;
};

} // namespace host
