// Where kalvet-host writes a result: never over the input unless asked, never over a read-only file,
// and through a symbolic link to the file it names.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace host {
class ReplacingGroup;
}

namespace cli {

// What planOutput found.
enum class OutputPlan {
    ok,
    refused,     // the output is the input (without `inPlace`), read-only, or a folder
    cannotWrite, // the folder it would go into is missing or takes no new files
};

// The file to write for `input` when the user asked for `requested` ("" with `inPlace`: the input
// itself). A symbolic link is followed to the file it names, so the link stays and its target gets the
// result. Anything but ok comes with the reason in `error`; all of it is checked before any work.
OutputPlan planOutput(const std::string& input, const std::string& requested, bool inPlace,
                      std::string& target, std::string& error);

// `folder` joined with the file name of `input`: the output of `input` when several files go to one
// folder.
std::string outputInFolder(const std::string& folder, const std::string& input);

// Writes `bytes` to `target`, through a temporary file renamed into place; "-" is standard output.
// Throws with the reason when it cannot. With `group`, the temporary is handed to it, to replace the
// target when the group commits; true then (false when the bytes went where they belong already).
bool writeOutput(const std::string& bytes, const std::string& target, host::ReplacingGroup* group = nullptr);

// True when `path` names an existing folder.
bool isFolder(const std::string& path);

// Makes an interruption of the run (Ctrl-C, SIGTERM, SIGHUP) end with a line saying how far it got:
// that it was working on inputs[next], the files reported saved are saved, every other file is as it
// was. Called before each file of a command that writes files.
void sayHowFarOnInterruption(const std::vector<std::string>& inputs, size_t next);

// Where the outputs of a run that writes one file for each input go: -o names the file (one input) or
// a folder (several inputs, or one input when it names an existing folder).
class OutputBatch {
  public:
    // `output`: -o, "" when not given.
    OutputBatch(std::string output, size_t inputs);
    // False, with the message in `error`, when -o has to name a folder and names none; the run then
    // ends with kSaveError, as one file's output in a missing folder does.
    bool usable(std::string& error) const;
    // What the user asked for `input`: -o itself, or the file of the input's name in -o's folder; ""
    // without -o. False, with the message in `error`, when an earlier input of the run goes there
    // already (its result would be replaced).
    bool requestFor(const std::string& input, std::string& requested, std::string& error);

  private:
    std::string mOutput;
    bool mIntoFolder, mToFolder;
    std::set<std::string> mRequested;
};

} // namespace cli
