// Files for tests: the checked-in fixtures, scratch folders that clean up after themselves, whole-file
// reads and writes.
#pragma once

#include <string>
#include <vector>

namespace kalvet_test {

// The checked-in fixture `name` (tests/fixtures).
std::string fixture(const std::string& name);

// A fresh folder removed with its contents when the object goes.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }
    // The names in the folder, sorted.
    std::vector<std::string> entries() const;

  private:
    std::string mPath;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

} // namespace kalvet_test
