// How the crop command scales with the number of pages: the plug-in loaded by the test host crops
// generated documents of growing size, in memory and as real PDF files through MuPDF (open, crop,
// incremental save). Items per second should stay flat as the page count grows.
#include "host/memory/MemoryDocument.h"
#include "host/pdf/PdfDocument.h"
#include "tests/support/LargePdf.h"
#include "tests/support/LoadedKalvet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr ASInt32 kTrim = 1;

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
    std::string path = kalvet_test::writeLargePdf("/tmp", pages);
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
