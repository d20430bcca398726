// macOS build: the special folders lie under HOME, so a test points HOME at a folder of its own.
#pragma once

#include <string>

namespace files_test {

// Sets HOME to `path`, or removes it for null, for as long as the object lives.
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

} // namespace files_test
