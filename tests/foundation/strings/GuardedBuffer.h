// A text buffer with guard bytes behind it, to see exactly what a call wrote and that it wrote nothing
// past the size it was given.
#pragma once

#include <stddef.h>
#include <string>
#include <vector>

class GuardedBuffer {
  public:
    static constexpr char kGuard = '#';

    explicit GuardedBuffer(size_t size) : mSize(size), mBytes(size + 16, kGuard) {}

    char* data() { return mBytes.data(); }
    size_t size() const { return mSize; }
    // The NUL-terminated text at the start, or "<no NUL>" when the buffer holds none.
    std::string text() const {
        for (size_t i = 0; i < mBytes.size(); ++i)
            if (mBytes[i] == '\0')
                return std::string(mBytes.data(), i);
        return "<no NUL>";
    }
    // True when every byte from `from` on, guards included, still holds the guard.
    bool guardedFrom(size_t from) const {
        for (size_t i = from; i < mBytes.size(); ++i)
            if (mBytes[i] != kGuard)
                return false;
        return true;
    }
    bool untouched() const { return guardedFrom(0); }
    // True when the buffer holds `text`, its NUL, and guards behind them: nothing else was written.
    bool holdsOnly(const std::string& text) const {
        return this->text() == text && guardedFrom(text.size() + 1);
    }

  private:
    size_t mSize;
    std::vector<char> mBytes;
};
