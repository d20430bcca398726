// Where kalvet-host writes a result: never over the input unless asked, never over a read-only file,
// and through a symbolic link to the file it names.
#pragma once

#include <string>

namespace cli {

// The file to write for `input` when the user asked for `requested` ("" with `inPlace`: the input
// itself). A symbolic link is followed to the file it names, so the link stays and its target gets the
// result. False with the reason in `error` when the output is the input without `inPlace`, is
// read-only, or is a folder.
bool planOutput(const std::string& input, const std::string& requested, bool inPlace, std::string& target,
                std::string& error);

// `folder` joined with the file name of `input`: the output of `input` when several files go to one
// folder.
std::string outputInFolder(const std::string& folder, const std::string& input);

// Writes a byte-for-byte copy of `input` to `target`, through a temporary file renamed into place;
// throws with the reason when it cannot.
void copyFile(const std::string& input, const std::string& target);

// True when `path` names an existing folder.
bool isFolder(const std::string& path);

} // namespace cli
