// Progress of long work on standard error: a bar that redraws itself in place when standard error is a
// terminal, nothing at all when it is not (a log or a pipe gets no control characters) or when the user
// asked for quiet. The line fits the terminal's width.
#pragma once

#include <string>

namespace cli {

class Progress {
  public:
    explicit Progress(bool quiet);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Starts a step without a measure ("opening big.pdf", "saving big.pdf").
    void step(const std::string& what);
    // Shows `done` of `total` for the step `what`; redraws only when the shown figure changes.
    void update(const std::string& what, long done, long total);
    // Clears the line.
    void clear();

  private:
    void draw(const std::string& line);

    bool mShown;
    size_t mLineWidth = 79;
    int mBarWidth = 30;
    bool mDrawn = false;
    int mLastPercent = -1;
};

} // namespace cli
