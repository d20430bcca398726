/*
 * Makes a folder with a fresh name in the system's temporary folder and removes it, with
 * everything in it, when the object goes. The free helpers read, write and inspect files through
 * std::filesystem, each taking its UTF-8 path through fsPath first. Outside Windows, HomeFolder
 * keeps HOME's earlier value, sets HOME or unsets it, and puts the earlier state back in its
 * destructor.
 */
#include "TempFolder.h"

#include "foundation/Paths.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdlib.h>
#include <stdexcept>

namespace files_test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::random_device random;
    // create_directory returns false when the name exists already, so a clash just moves on to the
    // next random name; after 100 clashes the constructor throws.
    for (int attempt = 0; attempt < 100; attempt++) {
        fs::path candidate = fs::temp_directory_path() / ("kalvet-files-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            mPath = candidate.u8string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(fsPath(mPath), ignored);
}

std::string TempFolder::join(const std::string& name) const {
    return mPath + kPathSeparator + name;
}

fs::path fsPath(const std::string& utf8) {
    return fs::u8path(utf8);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(fsPath(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    // Streaming the rdbuf copies the whole file, and binary mode keeps line ends as they are in
    // the file.
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(fsPath(path), std::ios::binary);
    out << bytes;
    // The stream is checked only after writing, so a failed open and a failed write both end in
    // the same exception.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool isFolder(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(fsPath(path), ignored);
}

bool isFile(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(fsPath(path), ignored);
}

void markReadOnly(const std::string& path) {
    fs::permissions(fsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

bool isReadOnly(const std::string& path) {
    return (fs::status(fsPath(path)).permissions() & fs::perms::owner_write) == fs::perms::none;
}

#if !defined(_WIN32)
HomeFolder::HomeFolder(const char* path) {
    const char* old = getenv("HOME");
    mHadHome = old != nullptr;
    if (mHadHome)
        mOld = old;
    if (path != nullptr)
        setenv("HOME", path, 1);
    else
        unsetenv("HOME");
}

HomeFolder::~HomeFolder() {
    if (mHadHome)
        setenv("HOME", mOld.c_str(), 1);
    else
        unsetenv("HOME");
}
#endif

} // namespace files_test
