// macOS build: the special folders lie under HOME (or XDG_CONFIG_HOME), so a test points HOME at a
// folder of its own and keeps XDG_CONFIG_HOME out of the way.
#pragma once

#include <string>

namespace files_test {

// Sets HOME to `path`, or removes it for null, and removes XDG_CONFIG_HOME, for as long as the object
// lives.
class HomeFolder {
  public:
    explicit HomeFolder(const char* path);
    ~HomeFolder();
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

  private:
    struct Saved {
        bool had = false;
        std::string value;
    };
    Saved mHome, mConfigHome;
};

} // namespace files_test
