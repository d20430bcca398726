/*
 * Interns strings: fromString hands out atoms 1, 2, 3 in first-use order, and toString maps an
 * atom back by indexing the stored texts.
 */
#include "Atoms.h"

namespace host {

ASAtom Atoms::fromString(const char* text) {
    auto found = mByText.find(text);
    if (found != mByText.end())
        return found->second;
    mTexts.emplace_back(text);
    ASAtom atom = static_cast<ASAtom>(mTexts.size());
    mByText.emplace(mTexts.back(), atom);
    return atom;
}

const char* Atoms::toString(ASAtom atom) const {
    if (atom == ASAtomNull || atom > mTexts.size())
        return nullptr;
    return mTexts[atom - 1].c_str();
}

} // namespace host
