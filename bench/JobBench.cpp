// kalvet-bench: the whole main job against the bare job over MuPDF, on generated files of 1,000, 10,000
// and 100,000 pages. The whole job is kalvet-host as a person runs it (load the plug-in, open the file,
// "Crop to TrimBox" through the menu, incremental save); the bare job is bare-crop (MuPDF alone, the
// same edits). Each runs as a process of its own, a few times; the table shows the best wall time, the
// peak memory (largest resident set) and the ratios.
//
//   kalvet-bench [--runs N] [--folder DIR] [--peers] [PAGES...]
//
// --peers then runs the tools a prepress user would pick instead on generated files, where installed
// (bench/peers/install-peers): mutool run with a script that saves the whole file (bench/peers/crop.js)
// and one that appends an incremental update (crop-incremental.js), a pikepdf script
// (bench/peers/crop.py), a plain qpdf copy (no change: the floor of reading and writing the file) and
// Ghostscript's pdfwrite with -dUseTrimBox. The jobs: the largest file of PAGES; 300 files of 20 pages,
// each page with its own TrimBox and BleedBox, in one process, on disk (in --folder) and in memory
// (/dev/shm); the same files one process per file, as a shell loop runs them; and, for kalvet-host, one
// job of `kalvet-host serve` per file. The heading names the machine.
#include "tests/support/LargePdf.h"

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Measure {
    double seconds = 1e30;
    long peakKilobytes = 0;
};

// Runs `arguments` with its output dropped (and standard input from `input`, when given); its wall time
// and peak resident set.
bool runOnce(const std::vector<std::string>& arguments, double& seconds, long& peakKilobytes,
             const std::string& input = std::string()) {
    // Whatever the table has buffered is written now, or the child would write it again.
    std::fflush(stdout);
    // What the runs before wrote reaches the disk before the clock starts, rather than in the middle of
    // this run, where it would slow the flushes of a job that waits for the disk.
    sync();
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout) ||
            !freopen(input.empty() ? "/dev/null" : input.c_str(), "r", stdin))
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

bool measure(const std::vector<std::string>& arguments, int runs, Measure& best,
             const std::string& input = std::string()) {
    for (int run = 0; run < runs; ++run) {
        double seconds = 0;
        long peak = 0;
        if (!runOnce(arguments, seconds, peak, input))
            return false;
        best.seconds = std::min(best.seconds, seconds);
        best.peakKilobytes = std::max(best.peakKilobytes, peak);
    }
    return true;
}

bool installed(const char* program) {
    return access(program, X_OK) == 0;
}

// This machine as the table's heading names it: its processors (as nproc counts them), its CPU model
// and how busy it was when the run started.
std::string machine() {
    std::string model = "an unknown CPU";
    std::ifstream cpus("/proc/cpuinfo");
    for (std::string line; std::getline(cpus, line);)
        if (line.rfind("model name", 0) == 0 && line.find(':') != std::string::npos) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    std::string load;
    std::ifstream loads("/proc/loadavg");
    std::getline(loads, load);
    return std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " processors (nproc), " + model +
           "; load average at the start " + load.substr(0, load.find(' '));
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

// 300 small files as prepress files come, in `folder`/in: 20 pages each, every page with its own TrimBox
// and BleedBox of its own size and a line of text. Their paths, and those of their outputs in
// `folder`/out.
void writeBatch(const std::string& folder, std::vector<std::string>& inputs,
                std::vector<std::string>& outputs) {
    std::filesystem::create_directories(folder + "/in");
    std::filesystem::create_directories(folder + "/out");
    for (unsigned i = 0; i < 300; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/file-%03u.pdf", i);
        inputs.push_back(folder + "/in" + name);
        outputs.push_back(folder + "/out" + name);
        std::ofstream(inputs.back(), std::ios::binary) << kalvet_test::boxedPdf(20, 1000 + i);
    }
}

// The peers on the same files as kalvet-host: the largest file, a batch in one process on disk (in
// `folder`) and in memory (/dev/shm), one process per file, and, for kalvet-host, one job of serve per
// file. A failed run is reported and leaves its cell empty.
void comparePeers(const std::string& folder, int bigPages, int runs) {
    const std::string peers = KALVET_BENCH_PEERS_DIR;
    const bool pikepdf = installed("/usr/bin/python3") &&
                         std::system("/usr/bin/python3 -c 'import pikepdf' >/dev/null 2>&1") == 0;
    const std::vector<Peer> all = {
        {"kalvet-host", {KALVET_HOST_PATH, "crop", "trim"}, true, true, true},
        {"mutool run, full save",
         {"/usr/bin/mutool", "run", peers + "/crop.js"},
         installed("/usr/bin/mutool"),
         true,
         true},
        {"mutool run, incremental save",
         {"/usr/bin/mutool", "run", peers + "/crop-incremental.js"},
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
    std::vector<std::string> inputs, outputs, memoryInputs, memoryOutputs;
    const std::string onDisk = folder + "/kalvet-bench-batch";
    writeBatch(onDisk, inputs, outputs);
    std::string inMemory;
    if (std::filesystem::is_directory("/dev/shm")) {
        inMemory = "/dev/shm/kalvet-bench-batch-" + std::to_string(getpid());
        writeBatch(inMemory, memoryInputs, memoryOutputs);
    }
    // serve's jobs, one file each, and an empty list: the difference is what the jobs cost.
    const std::string jobs = onDisk + "/jobs", noJobs = onDisk + "/no-jobs";
    {
        std::ofstream lines(jobs);
        for (size_t i = 0; i < inputs.size(); ++i)
            lines << "[\"crop\", \"trim\", \"" << inputs[i] << "\", \"-o\", \"" << outputs[i] << "\"]\n";
        std::ofstream(noJobs).flush();
    }

    std::printf("\nOn %s; best of %d runs.\n\n| job |", machine().c_str(), runs);
    for (const Peer& peer : all)
        std::printf(" %s |", peer.name);
    std::printf("\n|---|");
    for (size_t i = 0; i < all.size(); ++i)
        std::printf("---:|");
    std::printf("\n");
    std::vector<std::string> bigRow, diskRow, memoryRow, eachRow, serveRow;
    for (const Peer& peer : all) {
        Measure measured;
        const bool bigDone = peer.present && peer.bigFiles &&
                             measure(command(peer, {big}, {big + ".peer.pdf"}), runs, measured);
        bigRow.push_back(bigDone ? cell(true, measured.seconds, "s") + ", " +
                                       cell(true, measured.peakKilobytes / 1024.0, "MB")
                                 : cell(false, 0, ""));
        Measure disk, memory;
        const bool diskDone =
            peer.present && peer.batches && measure(command(peer, inputs, outputs), runs, disk);
        diskRow.push_back(cell(diskDone, disk.seconds, "s"));
        const bool memoryDone = peer.present && peer.batches && !inMemory.empty() &&
                                measure(command(peer, memoryInputs, memoryOutputs), runs, memory);
        char ratio[48] = "";
        if (memoryDone && diskDone)
            std::snprintf(ratio, sizeof ratio, " (on disk %.2f×)", disk.seconds / memory.seconds);
        memoryRow.push_back(memoryDone ? cell(true, memory.seconds, "s") + ratio : cell(false, 0, ""));
        double total = 0;
        bool eachDone = peer.present;
        for (size_t i = 0; i < inputs.size() && eachDone; ++i) {
            Measure one;
            eachDone = measure(command(peer, {inputs[i]}, {outputs[i]}), 1, one);
            total += one.seconds;
        }
        eachRow.push_back(cell(eachDone, total * 1000 / static_cast<double>(inputs.size()), "ms"));
        Measure served, started;
        const bool serveDone = peer.command[0] == KALVET_HOST_PATH &&
                               measure({KALVET_HOST_PATH, "serve"}, runs, served, jobs) &&
                               measure({KALVET_HOST_PATH, "serve"}, runs, started, noJobs);
        serveRow.push_back(cell(
            serveDone, (served.seconds - started.seconds) * 1000 / static_cast<double>(inputs.size()), "ms"));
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
    row("300 files of 20 pages, one process, on disk", diskRow);
    row("the same 300 files, one process, in memory (/dev/shm)", memoryRow);
    row("the same 300 files, one process per file (a file, on disk)", eachRow);
    row("the same 300 files, one kalvet-host serve job each (a job, on disk)", serveRow);
    std::filesystem::remove_all(onDisk);
    if (!inMemory.empty())
        std::filesystem::remove_all(inMemory);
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
