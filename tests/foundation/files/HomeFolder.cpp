#include "HomeFolder.h"

#include <stdlib.h>

namespace files_test {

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

} // namespace files_test
