// File operations and special folders for the plug-in's own files. Paths are UTF-8 and become the
// platform's form only at the platform call (through MyStr). Each reports failure by its result only.
// The platform halves (foundation/mac/, foundation/win/) implement all of them.
#pragma once

#include <stdio.h>

// True when a file or folder exists at `path`; an empty path gives false.
bool fileExists(const char* path);
// Succeeds at once when nothing exists at `path`; otherwise deletes the file and reports whether that
// worked (on Windows a read-only mark is cleared first).
bool removeFile(const char* path);
// Does nothing when `path` exists; otherwise creates that one folder (its parent must exist), by a
// direct platform call.
bool makeDir(const char* path);
// Opens a file with a mode such as "rb" or "wb"; null on failure.
FILE* fopen2(const char* path, const char* mode);
// Makes the file at `path` hold exactly the `count` bytes, or leaves it as it was. The bytes go into a
// new file beside it, which takes the old file's permissions and is then renamed over it; a symbolic
// link is written through to the file it names and stays a link. A file that cannot be opened for
// writing (read-only, a folder) is refused, as opening it for writing would be. Where the folder lets
// no new file be made, an existing file is written in place, every write checked. False when the
// bytes did not all reach the file.
bool writeWholeFile(const char* path, const char* bytes, size_t count);
// When `path` (kPathSize bytes) names an alias, replaces it with the alias's target; otherwise leaves it.
void resolveAlias(char* path);
// The user's documents folder and application-data folder as UTF-8 paths into `path` (kPathSize
// bytes); false, with `path` untouched, when the platform cannot say or the path does not fit.
bool getDocumentsFolder(char* path);
bool getAppSupportFolder(char* path);
