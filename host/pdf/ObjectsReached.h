// The one guard of every walk over a PDF's object graph (the page tree down /Kids, a page's inherited
// entries up /Parent, the form fields down /Kids): it remembers the objects reached, by object number,
// so that a walk stops at the first one reached twice, a loop or a node with two parents. A direct
// object (number 0) cannot be reached twice and is not remembered.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace host {

class ObjectsReached {
  public:
    // `objectCount`, when known (the cross-reference's length), gives every number below it a bit of
    // its own; any other number goes to a short list, and to a set once the list is full, so that a
    // short walk allocates nothing and a huge number costs no huge table.
    explicit ObjectsReached(int objectCount = 0)
        : mBits(objectCount > 0 ? static_cast<size_t>(objectCount) : 0) {}

    // True the first time `number` is reached (and always for 0, a direct object); false after.
    bool firstTime(int number) {
        if (number <= 0)
            return true;
        if (static_cast<size_t>(number) < mBits.size()) {
            if (mBits[static_cast<size_t>(number)])
                return false;
            mBits[static_cast<size_t>(number)] = true;
            return true;
        }
        for (size_t i = 0; i < mFewCount; ++i)
            if (mFew[i] == number)
                return false;
        if (mFewCount < kFew) {
            mFew[mFewCount++] = number;
            return true;
        }
        return mMany.insert(number).second;
    }

  private:
    static constexpr size_t kFew = 16;
    std::vector<bool> mBits;
    int mFew[kFew] = {};
    size_t mFewCount = 0;
    std::unordered_set<int> mMany;
};

} // namespace host
