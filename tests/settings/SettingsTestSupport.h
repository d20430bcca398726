// Support for the settings tests: scratch folders, fixture copies, whole-file reads and writes by means
// other than the code under test, what each build writes as a line end, and readings of a store. Paths
// are UTF-8 in the platform's form, as the plug-in handles them.
#pragma once

#include <map>
#include <string>
#include <vector>

class CMySettings;

namespace settings_test {

// The line end the settings file is written with in this build.
#if defined(_WIN32)
constexpr char kLineEnd[] = "\r\n";
#else
constexpr char kLineEnd[] = "\r";
#endif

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

// The checked-in settings fixture `name` (tests/fixtures/settings).
std::string fixture(const std::string& name);
// Copies the fixture `name` to `folder`/Kalvet.ini and gives that path.
std::string copyFixture(const TempFolder& folder, const std::string& name);

// `folder`, the platform's separator and `name`.
std::string joinPath(const std::string& folder, const std::string& name);
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
bool isFolder(const std::string& path);
void makeFolder(const std::string& path);
void removeAll(const std::string& path);

// The maker's folder "Brenholt" in the user's application-data folder of the tests, worked out without
// the plug-in's code: in the temporary home (macOS build, made on first use) or in the program's Wine
// prefix (Windows build). The application-data folder is made when missing; the maker's folder is not.
std::string makersFolder();

// Writes `bytes` to `folder`/Kalvet.ini and loads `settings` from it; false when loading fails.
bool loadBytes(CMySettings& settings, const TempFolder& folder, const std::string& bytes);
// The store's text in memory ("" without one).
std::string textOf(const CMySettings& settings);
// The value of section/key through a 256-byte buffer, or "(none)" when getString finds none.
std::string valueOf(const CMySettings& settings, const char* section, const char* key);

} // namespace settings_test
