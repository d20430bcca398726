#include "Progress.h"

#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {
constexpr int kBarWidth = 30;
constexpr size_t kLineWidth = 78;
} // namespace

Progress::Progress() : mShown(isatty(STDERR_FILENO) != 0) {}

Progress::~Progress() {
    clear();
}

void Progress::step(const std::string& what) {
    mLastPercent = -1;
    draw(what + " ...");
}

void Progress::update(const std::string& what, long done, long total) {
    if (!mShown || total <= 0)
        return;
    int percent = static_cast<int>(done * 100 / total);
    if (percent == mLastPercent)
        return;
    mLastPercent = percent;
    int filled = percent * kBarWidth / 100;
    std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') +
                      std::string(static_cast<size_t>(kBarWidth - filled), ' ') + "] ";
    draw(bar + std::to_string(percent) + "% " + what);
}

void Progress::clear() {
    if (mShown && mDrawn) {
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(kLineWidth), "");
        std::fflush(stderr);
    }
    mDrawn = false;
}

void Progress::draw(const std::string& line) {
    if (!mShown)
        return;
    std::string shown = line.size() > kLineWidth ? line.substr(0, kLineWidth) : line;
    std::fprintf(stderr, "\r%-*s", static_cast<int>(kLineWidth), shown.c_str());
    std::fflush(stderr);
    mDrawn = true;
}

} // namespace cli
