// Files for tests, made and read by means other than the code under test: the checked-in fixtures,
// temporary folders that clean up after themselves, whole-file reads and writes. Compiled into the test
// programs of both builds. Paths are UTF-8 in the platform's form, as the plug-in handles them (on
// Windows never in the ANSI code page).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kalvet_test {

// `folder`, the platform's separator and `name`.
std::string joinPath(const std::string& folder, const std::string& name);

// The checked-in fixture `name` (tests/fixtures).
std::string fixture(const std::string& name);

// A fresh folder in the system's temporary folder (under Wine, the test prefix's), removed with its
// contents when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return mPath; }
    // The folder's path, the platform's separator and `name`.
    std::string join(const std::string& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> entries() const;
    // Every file and folder below the folder, by its path relative to it: a file's bytes, or
    // "(folder)".
    std::map<std::string, std::string> snapshot() const;

  private:
    std::string mPath;
};

// The file-system path of a UTF-8 path (on Windows a UTF-16 path, never the ANSI code page's).
std::filesystem::path fsPath(const std::string& utf8);

// The whole file; throws when it cannot be read.
std::string readBytes(const std::string& path);
// Makes or replaces the file with `bytes`; throws when it cannot be written.
void writeBytes(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
bool isFile(const std::string& path);
bool isFolder(const std::string& path);
void makeFolder(const std::string& path);
void removeAll(const std::string& path);
// Takes away the right to write to the file: on Windows the read-only attribute.
void markReadOnly(const std::string& path);
bool isReadOnly(const std::string& path);

} // namespace kalvet_test
