// Scratch folders for the file tests, and reading and writing files by means other than the code under
// test. Paths are UTF-8 in the platform's form, as the plug-in handles them.
#pragma once

#include <filesystem>
#include <string>

namespace files_test {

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

  private:
    std::string mPath;
};

// The file-system path of a UTF-8 path (on Windows a UTF-16 path, never the ANSI code page's).
std::filesystem::path fsPath(const std::string& utf8);

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
bool isFolder(const std::string& path);
bool isFile(const std::string& path);
// Takes away the right to write to the file: on Windows the read-only attribute.
void markReadOnly(const std::string& path);
bool isReadOnly(const std::string& path);

#if !defined(_WIN32)
// Sets HOME, where the macOS build's special folders lie, or removes it for null, for as long as the
// object lives.
class HomeFolder {
  public:
    explicit HomeFolder(const char* path);
    ~HomeFolder();
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

  private:
    bool mHadHome = false;
    std::string mOld;
};
#endif

} // namespace files_test
