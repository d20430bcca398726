// What the tests of the readers share: the German catalogue kalvet-host speaks with --language DEU,
// loaded for the cases that read or write as German does (the decimal comma, translated messages) and
// forgotten again after them, and lengths in points.
#pragma once

#include "host/core/Translation.h"

#include <gtest/gtest.h>

namespace parse_test {

class GermanCatalogue {
  public:
    GermanCatalogue() { loaded = host::loadCatalogue(KALVET_GERMAN_CATALOGUE); }
    ~GermanCatalogue() { host::forgetCatalogue(); }
    GermanCatalogue(const GermanCatalogue&) = delete;
    GermanCatalogue& operator=(const GermanCatalogue&) = delete;
    bool loaded = false;
};

// Points in a length of `value` millimetres, inches, centimetres.
inline double mm(double value) {
    return value * 72 / 25.4;
}
inline double in(double value) {
    return value * 72;
}
inline double cm(double value) {
    return value * 72 / 2.54;
}

} // namespace parse_test
