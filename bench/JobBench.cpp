// kalvet-bench: the whole main job against the bare job over MuPDF, on generated files of 1,000, 10,000
// and 100,000 pages. The whole job is kalvet-host as a person runs it (load the plug-in, open the file,
// "Crop to TrimBox" through the menu, incremental save); the bare job is bare-crop (MuPDF alone, the
// same edits). Each runs as a process of its own, a few times; the table shows the best wall time, the
// peak memory (largest resident set) and the ratios.
//
//   kalvet-bench [--runs N] [--folder DIR] [PAGES...]
#include "tests/support/LargePdf.h"

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

} // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::string folder = "/tmp";
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--folder" && i + 1 < argc)
            folder = argv[++i];
        else if (std::atoi(arg.c_str()) > 0)
            sizes.push_back(std::atoi(arg.c_str()));
        else {
            std::fprintf(stderr, "usage: kalvet-bench [--runs N] [--folder DIR] [PAGES...]\n");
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
    return 0;
}
