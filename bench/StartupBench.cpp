// How long kalvet-host takes to start and end as a process for the commands it answers on its own, with
// MuPDF and without the test host: --help, and boxes on the sample. Each iteration starts the program
// (fork and exec), drops its output and waits for it; the time is the wall time of that.
//
//   bench_startup [--host=PATH] [benchmark options]   (--benchmark_repetitions=N adds the fastest, "min")
//
// PATH is the kalvet-host to time, by default the one of this build; give an installed one
// (bin/kalvet-host under a prefix or an unpacked package) to time what ships.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string gHost = KALVET_HOST_PATH;

// Runs the host with `arguments`, its output and errors dropped; true when it ended with status 0.
bool runHost(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(gHost.data());
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(nothing, STDOUT_FILENO) < 0 ||
            dup2(nothing, STDERR_FILENO) < 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void startUp(benchmark::State& state, const std::vector<std::string>& arguments) {
    for (auto _ : state)
        if (!runHost(arguments)) {
            state.SkipWithError((gHost + " failed").c_str());
            break;
        }
}

void help(benchmark::State& state) {
    startUp(state, {"--help"});
}

void boxes(benchmark::State& state) {
    startUp(state, {"boxes", KALVET_SAMPLE_PDF});
}

// With --benchmark_repetitions, the fastest repetition too: on a busy machine the other processes only
// ever add to a start-up, so the least is the truest figure to compare two programs by.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(help)->UseRealTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(boxes)->UseRealTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv) {
    // --host=PATH is ours; everything else is Google Benchmark's.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], "--host=", 7) == 0)
            gHost = argv[i] + 7;
        else
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data()))
        return 1;
    benchmark::AddCustomContext("host", gHost);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
