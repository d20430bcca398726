/*
 * Helpers that open a PDF through the backend and read files back with qpdf. open narrows the
 * backend's result to the concrete document type. qpdfPageDictionary runs qpdf twice, first to
 * find a page's object number and then to print that object, and arrayEntry pulls one array's
 * tokens out of that text. toFixed and fixedRect turn points into the host's 16.16 fixed-point
 * rectangle.
 */
#include "TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace kalvet_test {

std::unique_ptr<host::PdfDocument> open(const std::string& path) {
    std::unique_ptr<host::DocumentBackend> backend = host::openPdfDocument(path);
    auto* document = dynamic_cast<host::PdfDocument*>(backend.get());
    if (!document)
        throw std::logic_error("openPdfDocument did not make a PdfDocument");
    // Ownership moves only after the cast succeeds; if the cast fails, backend still owns the
    // object and frees it as the exception leaves.
    backend.release();
    return std::unique_ptr<host::PdfDocument>(document);
}

std::string qpdfPageDictionary(const std::string& path, int index) {
    // "page 3: 9 0 R" lines name each page's object.
    const CommandResult pages = run({KALVET_QPDF, "--show-pages", path});
    // qpdf exits with 3 when it only warned, so that output is still used.
    if (pages.exitCode != 0 && pages.exitCode != 3)
        throw std::runtime_error("qpdf --show-pages failed on " + path + ":\n" + pages.output);
    // qpdf numbers pages from 1: index 0 matches "page 1: 9 0 R", giving object 9, generation 0.
    const std::regex pageLine("page " + std::to_string(index + 1) + ": ([0-9]+) ([0-9]+) R");
    std::smatch match;
    if (!std::regex_search(pages.output, match, pageLine))
        throw std::runtime_error("qpdf lists no page " + std::to_string(index + 1) + " in " + path);
    const CommandResult object =
        run({KALVET_QPDF, "--show-object=" + match[1].str() + "," + match[2].str(), path});
    if (object.exitCode != 0 && object.exitCode != 3)
        throw std::runtime_error("qpdf --show-object failed on " + path + ":\n" + object.output);
    return object.output;
}

std::optional<std::vector<std::string>> arrayEntry(const std::string& dictionary, const std::string& key) {
    // The spacing matches qpdf's printing; a key holding an indirect reference such as "5 0 R" has
    // no "[ " and yields nothing.
    const std::string opening = "/" + key + " [ ";
    const auto start = dictionary.find(opening);
    if (start == std::string::npos)
        return std::nullopt;
    const auto end = dictionary.find(" ]", start);
    if (end == std::string::npos)
        return std::nullopt;
    std::istringstream tokens(dictionary.substr(start + opening.size(), end - start - opening.size()));
    std::vector<std::string> result;
    for (std::string token; tokens >> token;)
        result.push_back(token);
    return result;
}

int toFixed(double value) {
    // E.g. 36 points becomes 36 * 65536 = 2359296.
    return static_cast<int>(std::lround(value * 65536.0));
}

ASFixedRect fixedRect(const Rect& rect) {
    ASFixedRect fixed;
    fixed.left = toFixed(rect.left);
    fixed.top = toFixed(rect.top);
    fixed.right = toFixed(rect.right);
    fixed.bottom = toFixed(rect.bottom);
    return fixed;
}

} // namespace kalvet_test
