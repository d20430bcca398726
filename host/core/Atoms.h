// Interned strings of the host (ASAtom). Each string is stored once; lookups are hash lookups.
#pragma once

#include "../../sdk/ASTypes.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace host {

class Atoms {
  public:
    // The atom of `text`, made on first use. Atom 0 is never handed out.
    ASAtom fromString(const char* text);
    // The text of `atom`, or null for an atom the host never made.
    const char* toString(ASAtom atom) const;

  private:
    std::deque<std::string> mTexts; // index + 1 is the atom; a deque keeps the strings in place
    std::unordered_map<std::string, ASAtom> mByText;
};

} // namespace host
