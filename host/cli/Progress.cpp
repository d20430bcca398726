/*
 * Draws a one-line progress display on standard error. It draws only when quiet is off and
 * standard error is a terminal. The constructor measures the line width once. step and update both
 * go through draw, which pads every line to that width after a carriage return. clear blanks the
 * line and runs from the destructor too. step resets mLastPercent so the next update always
 * redraws.
 */
#include "Progress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cli {

namespace {

// The columns of the terminal on standard error, less one: a line that fills the last column makes
// some terminals wrap, and every redraw would then leave a line behind.
size_t terminalLineWidth() {
    winsize size{};
    int columns = 0;
    // The terminal's own size comes first, then $COLUMNS, then 80.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        columns = size.ws_col;
    else if (const char* text = std::getenv("COLUMNS"))
        columns = std::atoi(text);
    if (columns <= 1)
        columns = 80;
    // Widths are capped at 400 first: 120 columns gives 119.
    return static_cast<size_t>(std::min(columns, 400) - 1);
}

} // namespace

Progress::Progress(bool quiet) : mShown(!quiet && isatty(STDERR_FILENO) != 0) {
    if (mShown) {
        mLineWidth = terminalLineWidth();
        // The bar is a third of the line, kept between 5 and 30: a 79-column line gives 26.
        mBarWidth = static_cast<int>(std::clamp<size_t>(mLineWidth / 3, 5, 30));
    }
}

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
    // Example: 37 of 200 gives 18%, and with a 26-wide bar that fills 4 cells.
    int percent = static_cast<int>(done * 100 / total);
    if (percent == mLastPercent)
        return;
    mLastPercent = percent;
    int filled = percent * mBarWidth / 100;
    std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') +
                      std::string(static_cast<size_t>(mBarWidth - filled), ' ') + "] ";
    draw(bar + std::to_string(percent) + "% " + what);
}

void Progress::clear() {
    if (mShown && mDrawn) {
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(mLineWidth), "");
        std::fflush(stderr);
    }
    mDrawn = false;
}

void Progress::draw(const std::string& line) {
    if (!mShown)
        return;
    std::string shown = line.size() > mLineWidth ? line.substr(0, mLineWidth) : line;
    // Padding with spaces overwrites what remains of a longer earlier line.
    std::fprintf(stderr, "\r%-*s", static_cast<int>(mLineWidth), shown.c_str());
    std::fflush(stderr);
    mDrawn = true;
}

} // namespace cli
