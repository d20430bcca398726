/*
 * Finds the known word closest by edit distance to one the user mistyped and words it as a hint.
 * nearestWord skips candidates whose length difference alone rules them out and keeps the nearest
 * one within its limits. didYouMean wraps the result in the translated hint.
 */
#include "Suggestion.h"

#include "host/core/Translation.h"

#include <algorithm>
#include <cctype>

namespace cli {

namespace {

// The edits that turn `a` into `b`: letters added, dropped or changed, and two neighbours swapped.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            // Insertion, deletion and substitution come from the three neighbouring cells; the
            // swap step below makes "pgae" one edit from "page".
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

} // namespace

std::string lowerCase(const std::string& word) {
    std::string lower;
    for (char c : word)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string nearestWord(const std::string& word, const std::vector<std::string>& known) {
    std::string best;
    // Starting at 3 admits only candidates two edits away or nearer; because the comparisons are
    // strict, the earliest of equally near candidates is kept.
    size_t bestDistance = 3;
    for (const std::string& candidate : known) {
        // Each edit changes the length by one at most: a word that much longer or shorter is no nearer.
        const size_t lengths =
            std::max(word.size(), candidate.size()) - std::min(word.size(), candidate.size());
        if (lengths >= bestDistance)
            continue;
        const size_t distance = editDistance(word, candidate);
        // By the half-length rule, a four-letter word may be one edit off, but a two-letter word
        // must match exactly, since 1 * 2 is not below 2.
        if (distance < bestDistance && distance * 2 < word.size()) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string didYouMean(const std::string& word, const std::vector<std::string>& known) {
    const std::string nearest = nearestWord(word, known);
    return nearest.empty() ? std::string()
                           : host::formatted(host::translated(" (did you mean {1}?)"), {nearest});
}

} // namespace cli
