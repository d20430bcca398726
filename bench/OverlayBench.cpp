// What the trim box overlay adds to drawing a page view: the shipped plug-in loaded by the test host,
// the first screenful of each real page (the PDF corpus and a generated 100-page file with a TrimBox and
// some text and line art on every page) drawn with and without the did-draw notification, the setting
// on. Prints each file's times and the overlay's share; the overlay should add at most 5 %.
#include "host/core/PageViews.h"
#include "host/pdf/PdfDocument.h"
#include "tests/display/OverlaySupport.h"
#include "tests/support/Corpus.h"
#include "tests/support/LoadedKalvet.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UserFolders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A PDF of `pages` US Letter pages, each with its own TrimBox and a content stream of text and lines.
std::string writeHundredPagePdf(const std::filesystem::path& folder, int pages) {
    kalvet_test::PdfText pdf;
    std::string content = "BT /F1 11 Tf 72 720 Td 14 TL\n";
    for (int line = 0; line < 40; ++line)
        content += "(Line " + std::to_string(line) + " of a page with a trim box, set in Helvetica.) '\n";
    content += "ET 0.2 w 0 0 1 RG\n";
    for (int rule = 0; rule < 60; ++rule)
        content +=
            "36 " + std::to_string(40 + rule * 12) + " m 576 " + std::to_string(44 + rule * 12) + " l S\n";
    pdf.object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(2 * i + 5) + " 0 R ";
    pdf.object("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids +
               "] /Resources << /Font << /F1 3 0 R >> >> >>");
    pdf.object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    for (int i = 0; i < pages; ++i) {
        pdf.object(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /TrimBox [18 18 594 774] /Contents 4 0 "
            "R >>");
        pdf.object("<< >>"); // keeps page objects at odd numbers
    }
    const std::string out = pdf.finish();
    const std::filesystem::path path = folder / "hundred-pages.pdf";
    std::ofstream(path, std::ios::binary) << out;
    return path.string();
}

// The fastest of the samples: on a shared machine the others carry other programs' time.
double fastestMilliseconds(const std::vector<double>& samples) {
    return *std::min_element(samples.begin(), samples.end());
}

struct Result {
    std::string name;
    int pagesShown = 0;
    double plain = 0;   // ms, the draw alone (fastest of the rounds)
    double overlay = 0; // ms, the draw and the did-draw notification with the overlay on
};

// Draws the file's first screenful `rounds` times each way, alternating, and keeps the fastest of each.
bool measure(const std::string& path, host::PageLayout layout, Result& result) {
    kalvet_test::LoadedKalvet kalvet(host::defaultHostSettings(), kalvet_test::pluginPath());
    if (!kalvet.loaded()) {
        std::fprintf(stderr, "bench_overlay: the plug-in was not loaded: %s\n", kalvet.loadError().c_str());
        return false;
    }
    kalvet.host.trace().setEnabled(false);
    std::unique_ptr<host::DocumentBackend> document;
    try {
        document = host::openPdfDocument(path);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_overlay: skipped %s: %s\n", path.c_str(), error.what());
        return false;
    }
    host::HostWindow* window = kalvet.host.openDocument(std::move(document), path);
    window->pageView.state.layout = layout;
    window->pageView.state.width = 900;
    window->pageView.state.height = 1000;
    const int rounds = 31;
    std::vector<double> plain, overlay;
    for (int round = 0; round < rounds + 2; ++round)
        for (bool notify : {false, true}) {
            kalvet.host.settings().sendsDidDraw = notify;
            auto start = std::chrono::steady_clock::now();
            kalvet.host.drawWindow(window);
            std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            if (round >= 2) // two rounds to warm caches
                (notify ? overlay : plain).push_back(took.count());
        }
    int first = 0, last = -1;
    host::visiblePages(window->pageView, first, last);
    result.name = std::filesystem::path(path).filename().string();
    result.pagesShown = last - first + 1;
    result.plain = fastestMilliseconds(plain);
    result.overlay = fastestMilliseconds(overlay);
    return kalvet.host.caughtExceptions().empty();
}

} // namespace

int main() {
    kalvet_test::useTestUserFolders();
    kalvet_test::writeShowTrimBox("1");
    kalvet_test::TempFolder folder;
    std::vector<std::pair<std::string, host::PageLayout>> files;
    files.emplace_back(writeHundredPagePdf(folder.path(), 100), host::PageLayout::continuous);
    for (const std::string& path : kalvet_test::corpusFiles())
        files.emplace_back(path, host::PageLayout::continuous);

    std::printf("%-55s %5s %10s %12s %8s\n", "file (first screenful, continuous)", "pages", "draw ms",
                "+overlay ms", "added");
    double plainTotal = 0, overlayTotal = 0;
    for (const auto& file : files) {
        Result result;
        if (!measure(file.first, file.second, result))
            continue;
        plainTotal += result.plain;
        overlayTotal += result.overlay;
        std::printf("%-55s %5d %10.2f %12.2f %7.1f%%\n", result.name.c_str(), result.pagesShown, result.plain,
                    result.overlay, 100.0 * (result.overlay / result.plain - 1));
    }
    std::printf(
        "all files: the overlay adds %.1f %% to a page view's draw (ratio %.3f; at most 5 %% wanted)\n",
        100.0 * (overlayTotal / plainTotal - 1), overlayTotal / plainTotal);
    return 0;
}
