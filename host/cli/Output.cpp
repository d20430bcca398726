/*
 * Works out and writes where each result goes. planOutput follows symbolic links from the
 * requested path, or from the input when none is given. It refuses a folder, the input itself
 * without inPlace, and a file with no write bit, and it checks the destination folder; it sets
 * `target` only when every check passes. writeOutput then writes the bytes to standard output or
 * to a ReplacingFile's path, and either commits that file at once or hands it to a ReplacingGroup.
 * OutputBatch gives each input of a run its requested path and keeps the paths handed out in
 * mRequested, so two inputs never get the same file.
 */
#include "Output.h"

#include "host/core/Translation.h"
#include "host/pdf/Interruption.h"
#include "host/pdf/ReplacingFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace cli {

using host::formatted;
using host::translated;

namespace {

// `path` with every symbolic link at its end followed, to a file that may not exist yet.
fs::path followLinks(fs::path path) {
    std::error_code error;
    // Forty hops bound a loop of links. A path that does not exist yet is no symlink, so the loop
    // stops there and returns it unchanged.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
        fs::path next = fs::read_symlink(path, error);
        if (error)
            break;
        // A relative target is read from the link's own folder: docs/a.pdf pointing to b.pdf gives
        // docs/b.pdf, so the link stays and b.pdf is written.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

} // namespace

OutputPlan planOutput(const std::string& input, const std::string& requested, bool inPlace,
                      std::string& target, std::string& error) {
    // Standard input and output: nothing to follow, nothing to check beforehand.
    if (requested == "-") {
        target = "-";
        return OutputPlan::ok;
    }
    // With the input on standard input and no -o, there is no file to save over.
    if (input == "-" && requested.empty()) {
        error = translated("standard input cannot be saved in place; give -o");
        return OutputPlan::refused;
    }
    fs::path wanted = followLinks(requested.empty() ? fs::path(input) : fs::path(requested));
    std::error_code ec;
    fs::file_status status = fs::status(wanted, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) {
            error = formatted(translated("{1} is a folder"), {requested});
            return OutputPlan::refused;
        }
        // fs::equivalent compares the files themselves, so another spelling of the input's path,
        // or a link to it, is caught as well.
        if (!inPlace && fs::equivalent(wanted, fs::path(input), ec)) {
            error =
                formatted(translated("{1} is the input file; add --in-place to save over it"), {requested});
            return OutputPlan::refused;
        }
        // Permission bits, not access(): the superuser may write anything, yet a file marked read-only
        // is one its owner wants kept.
        if ((status.permissions() & (fs::perms::owner_write | fs::perms::group_write |
                                     fs::perms::others_write)) == fs::perms::none) {
            error = formatted(translated("{1} is read-only"), {requested.empty() ? input : requested});
            return OutputPlan::refused;
        }
    }
    // The folder the result goes into must be there and take new files, checked before any work.
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = formatted(translated("the folder {1} does not exist"), {folder.string()});
        return OutputPlan::cannotWrite;
    }
    // Creating a file in a folder needs both write and search permission on it.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        error = formatted(translated("the folder {1} does not take new files ({2})"),
                          {folder.string(), std::strerror(errno)});
        return OutputPlan::cannotWrite;
    }
    target = wanted.string();
    return OutputPlan::ok;
}

std::string outputInFolder(const std::string& folder, const std::string& input) {
    return (fs::path(folder) / fs::path(input).filename()).string();
}

bool writeOutput(const std::string& bytes, const std::string& target, host::ReplacingGroup* group) {
    if (target == "-") {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        if (!std::cout)
            throw std::runtime_error(translated("cannot write to standard output"));
        // False because the bytes are already where they belong and nothing waits for a group
        // commit.
        return false;
    }
    auto file = std::make_unique<host::ReplacingFile>(target);
    {
        // The stream closes at the end of this block, so every byte is flushed to the file's path
        // before it is committed or handed to the group.
        std::ofstream to(file->path(), std::ios::binary | std::ios::trunc);
        to.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        to.flush();
        if (!to)
            throw std::runtime_error(formatted(translated("cannot write {1}"), {file->path()}));
    }
    if (group == nullptr) {
        file->commit();
        return false;
    }
    // The group takes ownership and replaces the target only when it commits; true tells the
    // caller the file is still pending.
    group->add(std::move(file));
    return true;
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Example: -o out with three inputs, where out is not an existing folder, gives mToFolder true and
// mIntoFolder false, so usable refuses the run.
OutputBatch::OutputBatch(std::string output, size_t inputs)
    : mOutput(std::move(output)), mIntoFolder(!mOutput.empty() && isFolder(mOutput)),
      mToFolder((inputs > 1 && !mOutput.empty()) || mIntoFolder) {}

bool OutputBatch::usable(std::string& error) const {
    if (!mToFolder || mIntoFolder)
        return true;
    error = formatted(translated("not written: with several files, -o names an existing folder; {1} is none"),
                      {mOutput});
    return false;
}

bool OutputBatch::requestFor(const std::string& input, std::string& requested, std::string& error) {
    requested = mToFolder ? outputInFolder(mOutput, input) : mOutput;
    // insert reports false for a path already handed out. With -o out, a/x.pdf and b/x.pdf both
    // map to out/x.pdf, so the second input is refused.
    if (!mToFolder || mRequested.insert(requested).second)
        return true;
    error =
        formatted(translated("{1}: not written: {2} already holds the result of another file of this run"),
                  {input, requested});
    return false;
}

void sayHowFarOnInterruption(const std::vector<std::string>& inputs, size_t next) {
    host::catchInterruptions();
    // next counts from 0, so next 1 of three inputs reads "2 of 3".
    host::setInterruptionNotice(
        "kalvet-host: " +
        formatted(translated("interrupted while working on {1} ({2} of {3}): the files reported saved are "
                             "saved, every other file is as it was"),
                  {inputs[next], std::to_string(next + 1), std::to_string(inputs.size())}));
}

} // namespace cli
