// How the crop command scales with the number of pages: the plug-in loaded by the test host crops
// generated documents of growing size, in memory and as real PDF files through MuPDF (open, crop,
// incremental save). Items per second should stay flat as the page count grows.
#include "host/memory/MemoryDocument.h"
#include "host/pdf/PdfDocument.h"
#include "tests/support/LoadedKalvet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr ASInt32 kTrim = 1;

// A PDF of `pages` pages in a flat page tree, every other page with its own TrimBox.
std::string writeLargePdf(int pages) {
    std::string path = "/tmp/kalvet-bench-" + std::to_string(pages) + ".pdf";
    if (access(path.c_str(), R_OK) == 0)
        return path;
    std::string out = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(i + 3) + " 0 R ";
    object("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    for (int i = 0; i < pages; ++i)
        object(std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]") +
               (i % 2 == 0 ? " /TrimBox [18 18 594 774]" : "") + " >>");
    size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Root 1 0 R /Size " + std::to_string(offsets.size() + 1) + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

void memoryCrop(benchmark::State& state) {
    int pages = static_cast<int>(state.range(0));
    kalvet_test::LoadedKalvet kalvet;
    kalvet.host.trace().setEnabled(false);
    auto backend = std::make_unique<host::MemoryDocument>();
    for (int i = 0; i < pages; ++i) {
        host::MemoryDocument::Object* page = backend->addPage();
        if (i % 2 == 0)
            host::MemoryDocument::put(page, "TrimBox", backend->newRect(18, 18, 594, 774));
    }
    kalvet.host.openDocument(std::move(backend), "memory");
    for (auto _ : state)
        kalvet.runCropCommand(kTrim);
    state.SetItemsProcessed(state.iterations() * pages);
}

void pdfOpenCropSave(benchmark::State& state) {
    int pages = static_cast<int>(state.range(0));
    std::string path = writeLargePdf(pages);
    kalvet_test::LoadedKalvet kalvet;
    kalvet.host.trace().setEnabled(false);
    for (auto _ : state) {
        host::HostWindow* window = kalvet.host.openDocument(host::openPdfDocument(path), path);
        kalvet.runCropCommand(kTrim);
        window->document->backend->save(path + ".out.pdf", host::SaveMode::incremental);
        kalvet.host.closeWindow(window);
    }
    state.SetItemsProcessed(state.iterations() * pages);
}

} // namespace

BENCHMARK(memoryCrop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfOpenCropSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
