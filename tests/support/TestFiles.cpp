/*
 * File helpers for tests that work directly with std::filesystem and file streams. Every UTF-8
 * path goes through `fsPath`, so names with non-ASCII characters reach the file system intact. A
 * `TempFolder` owns a uniquely named folder for as long as it lives: `join`, `entries` and
 * `snapshot` look inside it, and its destructor removes it along with whatever it holds.
 * Whole-file reads and writes throw on failure, while the existence checks return false when the
 * file system reports an error.
 */
#include "TestFiles.h"

#include "foundation/Paths.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace kalvet_test {

namespace fs = std::filesystem;

std::string joinPath(const std::string& folder, const std::string& name) {
    // Separators are not merged: a `folder` that already ends in one gives two.
    return folder + kPathSeparator + name;
}

std::string fixture(const std::string& name) {
    return joinPath(KALVET_FIXTURES_DIR, name);
}

// A name drawn at random and made with create_directory, which fails on a name that exists: mkdtemp,
// which does the same, is missing under mingw.
TempFolder::TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; attempt++) {
        // Each attempt draws a fresh number. After 100 names that all exist, the constructor gives
        // up and throws.
        fs::path candidate = fs::temp_directory_path() / ("kalvet-test-" + std::to_string(random()));
        // `create_directory` returns false when a folder of that name already exists, so two
        // temporary folders never share a name.
        if (fs::create_directory(candidate)) {
            // `u8string` keeps `mPath` in UTF-8, the form that `fsPath` converts back.
            mPath = candidate.u8string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    // Errors are swallowed because a destructor that throws during stack unwinding ends the
    // program.
    std::error_code ignored;
    fs::remove_all(fsPath(mPath), ignored);
}

std::string TempFolder::join(const std::string& name) const {
    return joinPath(mPath, name);
}

std::vector<std::string> TempFolder::entries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(fsPath(mPath)))
        names.push_back(entry.path().filename().u8string());
    // `directory_iterator` gives no particular order; sorting makes the result comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> TempFolder::snapshot() const {
    std::map<std::string, std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fsPath(mPath))) {
        // Keys are paths relative to the folder, such as "sub/a.pdf", written with the platform's
        // separator.
        std::string name = entry.path().lexically_relative(fsPath(mPath)).u8string();
        found[name] = entry.is_directory() ? "(folder)" : readBytes(entry.path().u8string());
    }
    return found;
}

fs::path fsPath(const std::string& utf8) {
    return fs::u8path(utf8);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(fsPath(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    // Streaming `rdbuf` copies the whole file, including any zero bytes, in binary mode.
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(fsPath(path), std::ios::binary);
    out << bytes;
    // The stream state is checked after the write, so both a failed open and a failed write lead
    // to the throw.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool exists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(fsPath(path), ignored);
}

bool isFile(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(fsPath(path), ignored);
}

bool isFolder(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(fsPath(path), ignored);
}

void makeFolder(const std::string& path) {
    fs::create_directory(fsPath(path));
}

void removeAll(const std::string& path) {
    fs::remove_all(fsPath(path));
}

void markReadOnly(const std::string& path) {
    // Removes the write bit for owner, group and others, and leaves the read and execute bits as
    // they were.
    fs::permissions(fsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

bool isReadOnly(const std::string& path) {
    // Only the owner's write bit is checked.
    return (fs::status(fsPath(path)).permissions() & fs::perms::owner_write) == fs::perms::none;
}

} // namespace kalvet_test
