// kalvet-bench: the whole main job against the bare job over MuPDF, on generated files of 1,000, 10,000
// and 100,000 pages. The whole job is kalvet-host as a person runs it (load the plug-in, open the file,
// "Crop to TrimBox" through the menu, incremental save); the bare job is bare-crop (MuPDF alone, the
// same edits). Each runs as a process of its own, a few times; the table shows the best wall time, the
// peak memory (largest resident set) and the ratios.
//
//   kalvet-bench [--runs N] [--folder DIR] [--peers] [PAGES...]
//
// --peers then runs the tools a prepress user would pick instead on the same generated files, where
// installed (bench/peers/install-peers): mutool run with bench/peers/crop.js, a pikepdf script
// (bench/peers/crop.py), a plain qpdf copy (no change: the floor of reading and writing the file) and
// Ghostscript's pdfwrite with -dUseTrimBox. Three jobs: the largest file of PAGES; 300 files of 20 pages
// in one process; the same files one process per file, as a shell loop runs them.
#include "tests/support/LargePdf.h"

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Measure {
    double seconds = 1e30;
    long peakKilobytes = 0;
};

// Runs `arguments` with its output dropped; its wall time and peak resident set.
bool runOnce(const std::vector<std::string>& arguments, double& seconds, long& peakKilobytes) {
    // Whatever the table has buffered is written now, or the child would write it again.
    std::fflush(stdout);
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout))
            _exit(126);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child)
        return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKilobytes = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool measure(const std::vector<std::string>& arguments, int runs, Measure& best) {
    for (int run = 0; run < runs; ++run) {
        double seconds = 0;
        long peak = 0;
        if (!runOnce(arguments, seconds, peak))
            return false;
        best.seconds = std::min(best.seconds, seconds);
        best.peakKilobytes = std::max(best.peakKilobytes, peak);
    }
    return true;
}

bool installed(const char* program) {
    return access(program, X_OK) == 0;
}

// A peer: how it is started on pairs of input and output files, and how many pairs one process takes.
struct Peer {
    const char* name;
    std::vector<std::string> command; // before the files
    bool present;
    bool batches;  // one process takes many files
    bool bigFiles; // fast enough for the largest file
};

// "1.23 s", or "—" for a job the peer does not do.
std::string cell(bool done, double value, const char* unit) {
    if (!done)
        return "—";
    char text[32];
    std::snprintf(text, sizeof text, std::string(unit) == "s" ? "%.2f %s" : "%.1f %s", value, unit);
    return text;
}

// The peers on the same files as kalvet-host: the largest file, a batch in one process, and one
// process per file. A failed run is reported and leaves its cell empty.
void comparePeers(const std::string& folder, int bigPages, int runs) {
    const std::string peers = KALVET_BENCH_PEERS_DIR;
    const bool pikepdf = installed("/usr/bin/python3") &&
                         std::system("/usr/bin/python3 -c 'import pikepdf' >/dev/null 2>&1") == 0;
    const std::vector<Peer> all = {
        {"kalvet-host", {KALVET_HOST_PATH, "crop", "trim"}, true, true, true},
        {"mutool run",
         {"/usr/bin/mutool", "run", peers + "/crop.js"},
         installed("/usr/bin/mutool"),
         true,
         true},
        {"pikepdf script", {"/usr/bin/python3", peers + "/crop.py"}, pikepdf, true, true},
        {"qpdf copy (no change)", {"/usr/bin/qpdf"}, installed("/usr/bin/qpdf"), false, true},
        {"Ghostscript -dUseTrimBox",
         {"/usr/bin/gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pdfwrite", "-dUseTrimBox"},
         installed("/usr/bin/gs"),
         false,
         false},
    };
    // The command for `inputs` into `outputs` (kalvet-host: into the folder of the first output).
    auto command = [](const Peer& peer, const std::vector<std::string>& inputs,
                      const std::vector<std::string>& outputs) {
        std::vector<std::string> arguments = peer.command;
        if (peer.command[0] == KALVET_HOST_PATH) {
            arguments.insert(arguments.end(), inputs.begin(), inputs.end());
            arguments.push_back("-o");
            arguments.push_back(
                inputs.size() == 1 ? outputs[0] : std::filesystem::path(outputs[0]).parent_path().string());
        } else if (peer.command[0] == "/usr/bin/gs") {
            arguments.push_back("-sOutputFile=" + outputs[0]);
            arguments.push_back(inputs[0]);
        } else {
            for (size_t i = 0; i < inputs.size(); ++i) {
                arguments.push_back(inputs[i]);
                arguments.push_back(outputs[i]);
            }
        }
        return arguments;
    };

    const std::string big = kalvet_test::writeLargePdf(folder, bigPages);
    const std::string small = kalvet_test::writeLargePdf(folder, 20);
    const std::string batchIn = folder + "/peers-in", batchOut = folder + "/peers-out";
    std::filesystem::create_directories(batchIn);
    std::filesystem::create_directories(batchOut);
    std::vector<std::string> inputs, outputs;
    for (int i = 0; i < 300; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/file-%03d.pdf", i);
        inputs.push_back(batchIn + name);
        outputs.push_back(batchOut + name);
        std::filesystem::copy_file(small, inputs.back(), std::filesystem::copy_options::overwrite_existing);
    }

    std::printf("\n| job |");
    for (const Peer& peer : all)
        std::printf(" %s |", peer.name);
    std::printf("\n|---|");
    for (size_t i = 0; i < all.size(); ++i)
        std::printf("---:|");
    std::printf("\n");
    std::vector<std::string> bigRow, batchRow, eachRow;
    for (const Peer& peer : all) {
        Measure measured;
        const bool bigDone = peer.present && peer.bigFiles &&
                             measure(command(peer, {big}, {big + ".peer.pdf"}), runs, measured);
        bigRow.push_back(bigDone ? cell(true, measured.seconds, "s") + ", " +
                                       cell(true, measured.peakKilobytes / 1024.0, "MB")
                                 : cell(false, 0, ""));
        Measure batch;
        const bool batchDone =
            peer.present && peer.batches && measure(command(peer, inputs, outputs), runs, batch);
        batchRow.push_back(cell(batchDone, batch.seconds, "s"));
        double total = 0;
        bool eachDone = peer.present;
        for (size_t i = 0; i < inputs.size() && eachDone; ++i) {
            Measure one;
            eachDone = measure(command(peer, {inputs[i]}, {outputs[i]}), 1, one);
            total += one.seconds;
        }
        eachRow.push_back(cell(eachDone, total * 1000 / static_cast<double>(inputs.size()), "ms"));
        if (peer.present && (!bigDone && peer.bigFiles))
            std::fprintf(stderr, "kalvet-bench: %s failed on the %d-page file\n", peer.name, bigPages);
    }
    auto row = [](const std::string& job, const std::vector<std::string>& cells) {
        std::printf("| %s |", job.c_str());
        for (const std::string& text : cells)
            std::printf(" %s |", text.c_str());
        std::printf("\n");
    };
    row(std::to_string(bigPages) + " pages, one file (wall, peak memory)", bigRow);
    row("300 files of 20 pages, one process", batchRow);
    row("the same 300 files, one process per file (a file)", eachRow);
    std::filesystem::remove_all(batchIn);
    std::filesystem::remove_all(batchOut);
    std::remove((big + ".peer.pdf").c_str());
}

} // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::string folder = "/tmp";
    std::vector<int> sizes;
    bool peers = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--peers")
            peers = true;
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--folder" && i + 1 < argc)
            folder = argv[++i];
        else if (std::atoi(arg.c_str()) > 0)
            sizes.push_back(std::atoi(arg.c_str()));
        else {
            std::fprintf(stderr, "usage: kalvet-bench [--runs N] [--folder DIR] [--peers] [PAGES...]\n");
            return 1;
        }
    }
    if (sizes.empty())
        sizes = {1000, 10000, 100000};

    std::printf(
        "| pages | kalvet-host | bare MuPDF | wall ratio | kalvet-host peak | bare peak | memory ratio |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
    for (int pages : sizes) {
        std::string input = kalvet_test::writeLargePdf(folder, pages);
        std::string output = input + ".out.pdf";
        Measure whole, bare;
        if (!measure({KALVET_HOST_PATH, "crop", "trim", input, "-o", output}, runs, whole) ||
            !measure({BARE_CROP_PATH, input, output}, runs, bare)) {
            std::fprintf(stderr, "kalvet-bench: a run on %d pages failed\n", pages);
            return 2;
        }
        std::remove(output.c_str());
        std::printf("| %d | %.3f s | %.3f s | %.2f | %.1f MB | %.1f MB | %.2f |\n", pages, whole.seconds,
                    bare.seconds, whole.seconds / bare.seconds, whole.peakKilobytes / 1024.0,
                    bare.peakKilobytes / 1024.0,
                    static_cast<double>(whole.peakKilobytes) / static_cast<double>(bare.peakKilobytes));
        std::fflush(stdout);
    }
    if (peers)
        comparePeers(folder, *std::max_element(sizes.begin(), sizes.end()), runs);
    return 0;
}
