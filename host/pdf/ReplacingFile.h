// A temporary file beside a target path that either replaces the target in one rename or disappears,
// and groups of them that replace their targets together, sharing the flushes to the disk.
// (ReplacingFile.cpp and ReplacingGroup.cpp; the temporaries' names and clean-up in SaveTemporaries.h.)
#pragma once

#include "host/core/Exported.h"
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
class KALVET_EXPORTED ReplacingFile {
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

    // Opens the temporary again and gives it the permissions (and, where this user may give them, the
    // owner and group) of the file it replaces, so that they reach the disk with its data; the
    // descriptor to flush it through, or -1 with why not in `error`.
    int reopenForFlush(std::string& error) const;
    // Flushes the temporary, open as `fd`, to the disk and closes `fd`: "" or why the flush failed.
    std::string flushAndClose(int fd) const;
    // reopenForFlush, then flushAndClose, here: "" or why not.
    std::string flushNow() const;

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

// Temporaries, each written whole and checked, that replace their targets together, sharing the waits
// for the disk. Files are added as they are written; flush() hands those waiting to the group's own
// threads as a round, which give each its target's permissions and flush them all to the disk side by
// side while the caller goes on with its next files; once a round's flush is over, the caller puts it in
// place: each file is renamed over its target, then each folder they went into is flushed once. A file
// is on disk, its data and its name, before the group says it replaced its target, and its data is on
// disk before the rename replaces an older file; what the group shares, and keeps out of the caller's
// way, is the waiting for the disk, which is most of the time a save of a small file takes. The renames
// are the caller's own, so that a file is replaced only between the caller's steps. A target is at every
// moment its old bytes or its new ones: a process killed on the way leaves the targets not yet renamed
// as they were, and their temporaries for the next run to remove (as a ReplacingFile's).
class KALVET_EXPORTED ReplacingGroup {
  public:
    ReplacingGroup();
    ~ReplacingGroup();
    ReplacingGroup(const ReplacingGroup&) = delete;
    ReplacingGroup& operator=(const ReplacingGroup&) = delete;

    // What one file of the group came to.
    struct Outcome {
        std::string target;
        std::string error; // "" when the file replaced its target, else why not (it did not, then)
    };

    // Takes `file`, written whole, to replace its target with the next round.
    void add(std::unique_ptr<ReplacingFile> file);
    // The files not yet put in place: waiting for a round, or in the round being flushed.
    size_t size() const;
    // True when the files waiting should start their round now: there are many, they are large
    // together, or the first has waited a while (so that a batch of slow files still reports as it goes).
    bool due() const;
    // True when a file not yet put in place replaces `path` (the same name, after the folders' links are
    // followed).
    bool replaces(const std::string& path) const;
    // Starts the round of the files waiting and returns at once. A round still being flushed is waited
    // for and put in place first: what became of its files, in the order added (empty when there was
    // none).
    std::vector<Outcome> flush();
    // Puts the round whose flush is over in place and says what became of its files, in the order added;
    // with `wait`, waits for the round being flushed. Empty when there is no round, or it is not over.
    std::vector<Outcome> putFlushedInPlace(bool wait);
    // Every file not yet put in place, flushed and put in place: what became of each, in the order added.
    // A file that could not be flushed or renamed leaves its target as it was and its temporary removed;
    // the others go on.
    std::vector<Outcome> commit();

  private:
    friend class ReplacingFile;
    struct Round;
    class Flushers;

    // Renames each of `files` whose outcome has no error yet over its target, then flushes each folder
    // they went into once; the outcomes of those that fail say why. With `olderFiles`, the file each
    // replaces is held open across its rename (by its path alone, which needs no right to read it) and
    // the descriptors are added there: a file system may free an unlinked file's blocks within the rename
    // that unlinks it, and the holder's close then does it instead.
    static void putInPlace(const std::vector<ReplacingFile*>& files, std::vector<Outcome>& outcomes,
                           std::vector<int>* olderFiles);

    std::vector<std::unique_ptr<ReplacingFile>> mWaiting;
    std::vector<std::string> mWaitingResolved; // each target as replaces() compares it
    uint64_t mBytes = 0;
    std::chrono::steady_clock::time_point mFirstAdded;
    std::unique_ptr<Round> mRound; // the round being flushed, or over and not yet put in place
    // Made with the first round; destroyed before the round, since its threads work on it.
    std::unique_ptr<Flushers> mFlushers;
};

} // namespace host
