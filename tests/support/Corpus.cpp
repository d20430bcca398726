/*
 * Lists the corpus folder's .pdf files sorted by path, so every run sees them in one order. A
 * missing folder puts the failure into `error` and leaves the list empty.
 */
#include "Corpus.h"

#include <algorithm>
#include <filesystem>

namespace kalvet_test {

std::vector<std::string> corpusFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(KALVET_CORPUS_DIR, error))
        if (entry.path().extension() == ".pdf")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace kalvet_test
