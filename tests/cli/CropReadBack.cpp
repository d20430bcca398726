/*
 * Uses qpdf to check that each page of a cropped file shows its own box as both crop box and media
 * box. It reads the objects of the original and the cropped file and requires the same page keys
 * in each. For each page, it either expects both stored boxes to be unchanged or expects what a
 * reader shows to match the box, normalised and clamped to the original MediaBox.
 */
#include "CropReadBack.h"

#include "tests/support/QpdfReader.h"

#include <gtest/gtest.h>

namespace kalvet_test {

void expectCropped(const std::string& original, const std::string& file, const char* box) {
    std::string report;
    ASSERT_TRUE(kalvet_test::qpdfAccepts(file, &report)) << report;
    nlohmann::json before = kalvet_test::qpdfObjects(original);
    nlohmann::json after = kalvet_test::qpdfObjects(file);
    std::vector<std::string> keys = kalvet_test::qpdfPageKeys(file);
    ASSERT_EQ(keys, kalvet_test::qpdfPageKeys(original));
    for (const std::string& key : keys) {
        std::vector<double> own = kalvet_test::storedBox(after, key, box);
        const kalvet_test::ReaderBoxes shownBefore = kalvet_test::readerBoxes(before, key);
        // The box comes from the cropped file, but it is clamped to the MediaBox the original
        // showed.
        const std::vector<double> expected =
            own.empty() ? std::vector<double>()
                        : kalvet_test::clamped(kalvet_test::normalisedBox(own), shownBefore.media);
        // When there is no box, no area after clamping, or the box was already shown as both, the
        // stored CropBox and MediaBox must equal the original's.
        if (expected.empty() || !kalvet_test::hasArea(expected) ||
            (shownBefore.crop == expected && shownBefore.media == expected)) {
            for (const char* kept : {"CropBox", "MediaBox"})
                EXPECT_EQ(kalvet_test::storedBox(after, key, kept), kalvet_test::storedBox(before, key, kept))
                    << key << " " << kept;
            continue;
        }
        const kalvet_test::ReaderBoxes shownAfter = kalvet_test::readerBoxes(after, key);
        EXPECT_TRUE(kalvet_test::sameBox(shownAfter.crop, expected)) << key;
        EXPECT_TRUE(kalvet_test::sameBox(shownAfter.media, expected)) << key;
    }
}

} // namespace kalvet_test
