// A temporary file beside a target path that either replaces the target in one rename or disappears,
// and groups of them that replace their targets together, sharing the flushes to the disk.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // The file it replaces.
    const std::string& target() const { return mTarget; }
    // Flushes the temporary to disk, renames it over the target, with the permissions (and, where this
    // user may give them, the owner and group) of the file it replaces, and flushes the folder, so that
    // the new name is on disk too when it returns; a new file gets 0666 less the umask. Until then the
    // temporary is readable by its owner alone, so its writer must write into the file as it is
    // (MuPDF: an output opened for appending) rather than make it anew. The same as a ReplacingGroup
    // of this file alone.
    void commit();

  private:
    friend class ReplacingGroup;

    std::string mTarget;
    std::string mTemp;
    // The permission bits the target gets: those of the file it replaces, or those of a new file.
    int mTargetMode = 0;
    // The owner and group of the file the target replaces, or -1 when it is new.
    long mTargetOwner = -1;
    long mTargetGroup = -1;
    // The place in the list of temporaries that an interruption removes, or -1.
    int mSlot = -1;
    bool mCommitted = false;
};

// Temporaries, each written whole and checked, that replace their targets together: every one gets its
// target's permissions, all are flushed to the disk in one pass, then each is renamed over its target,
// then each folder they went into is flushed once. A file is on disk, its data and its name, before
// commit() says it replaced its target, and its data is on disk before the rename replaces an older
// file; what the group shares is the waiting for the disk, which is most of the time a save of a small
// file takes. A target is at every moment its old bytes or its new ones: a process killed on the way
// leaves the targets not yet renamed as they were, and their temporaries for the next run to remove
// (as a ReplacingFile's).
class ReplacingGroup {
  public:
    ReplacingGroup() = default;
    ReplacingGroup(const ReplacingGroup&) = delete;
    ReplacingGroup& operator=(const ReplacingGroup&) = delete;

    // What one file of the group came to.
    struct Outcome {
        std::string target;
        std::string error; // "" when the file replaced its target, else why not (it did not, then)
    };

    // Takes `file`, written whole, to replace its target at the next commit().
    void add(std::unique_ptr<ReplacingFile> file);
    // The files waiting.
    size_t size() const { return mFiles.size(); }
    // True when the files waiting should be committed now: there are many, they are large together, or
    // the first has waited a while (so that a batch of slow files still reports as it goes).
    bool due() const;
    // True when a file waiting replaces `path` (the same name, after the folders' links are followed).
    bool replaces(const std::string& path) const;
    // Commits every file waiting, in the order added, and says what became of each. A file that could
    // not be flushed or renamed leaves its target as it was and its temporary removed; the others go on.
    std::vector<Outcome> commit();

  private:
    friend class ReplacingFile;
    // The commit of `files`, which stay their owners'.
    static std::vector<Outcome> commitFiles(const std::vector<ReplacingFile*>& files);

    std::vector<std::unique_ptr<ReplacingFile>> mFiles;
    std::vector<std::string> mResolved; // each target as replaces() compares it
    uint64_t mBytes = 0;
    std::chrono::steady_clock::time_point mFirstAdded;
};

} // namespace host
