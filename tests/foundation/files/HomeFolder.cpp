/*
 * Each constructor call records whether HOME and XDG_CONFIG_HOME were set and their values, then
 * sets HOME to the path or unsets it for null, and always unsets XDG_CONFIG_HOME. The destructor
 * restores both variables, or unsets the ones that were missing before.
 */
#include "HomeFolder.h"

#include <stdlib.h>

namespace files_test {

namespace {

void save(const char* name, bool& had, std::string& value) {
    // The text is copied into the string at once, because a later setenv may change or free what
    // getenv's pointer refers to.
    const char* old = getenv(name);
    had = old != nullptr;
    if (had)
        value = old;
}

void restore(const char* name, bool had, const std::string& value) {
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

HomeFolder::HomeFolder(const char* path) {
    save("HOME", mHome.had, mHome.value);
    save("XDG_CONFIG_HOME", mConfigHome.had, mConfigHome.value);
    if (path != nullptr)
        setenv("HOME", path, 1);
    else
        unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
}

HomeFolder::~HomeFolder() {
    restore("HOME", mHome.had, mHome.value);
    restore("XDG_CONFIG_HOME", mConfigHome.had, mConfigHome.value);
}

} // namespace files_test
