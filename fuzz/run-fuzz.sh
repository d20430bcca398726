#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in its own
# build folder and runs it for a bounded time, seeded with the project's own files. Fails when the
# fuzzer finds a crash, a sanitizer report or a broken invariant; the input that did it is left in
# build/fuzz/artifacts-TARGET/.
#
#   fuzz/run-fuzz.sh TARGET [SECONDS]      (default 30; KALVET_FUZZ_SECONDS does the same)
#
# Targets: settings (the settings store, seeded with the settings fixtures), strings (the XML element
# reader and the string-table lookups, seeded with the shipped string tables and the tests' tables),
# serve-line (serve's job lines, seeded with the lines in fuzz/serve-lines), host (the host's door:
# bytes opened as a PDF file, listed, cropped by the loaded plug-in and saved; seeded with the test
# fixtures and, when it is beside the project, the shared corpus of real PDFs), page_ranges and
# box_settings (the command line's readers of --pages and of set's box settings, seeded with
# fuzz/seeds/TARGET/: a byte of settings, then what a person types).
# An input that fails is left in build/fuzz/artifacts-TARGET/, to become a fixture and a test. The host
# target mutates with the PDF tokens of fuzz/pdf.dict, the readers with the words of fuzz/TARGET.dict. To fuzz for hours, give the seconds (the working
# corpus in build/fuzz/corpus-TARGET/ grows from run to run): fuzz/run-fuzz.sh host 14400
#
# The run uses every core: one fuzzing process (a libFuzzer job) per core, at most one per 2 GB of
# memory, all sharing the working corpus, each with every sanitizer and every check. KALVET_FUZZ_WORKERS
# sets their number. Each writes its log to build/fuzz/logs-TARGET/fuzz-N.log; the run ends with the
# inputs a second of all of them, and prints the log of any that failed.
set -euo pipefail
cd "$(dirname "$0")/.."

target="${1:?usage: fuzz/run-fuzz.sh settings|strings|serve-line|host|page_ranges|box_settings [SECONDS]}"
seconds="${2:-${KALVET_FUZZ_SECONDS:-30}}"
case "$seconds" in '' | *[!0-9]* | 0) echo "run-fuzz.sh: the seconds must be a whole number above 0, not '$seconds'" >&2; exit 2 ;; esac
limits=(-timeout=10)
case "$target" in
    settings) seeds=("$PWD/tests/fixtures/settings") ;;
    strings) seeds=("$PWD/resources/strings" "$PWD/tests/resources/tables") ;;
    serve-line)
        target=serve_line
        seeds=("$PWD/fuzz/serve-lines")
        limits=(-timeout=10 -max_len=4096 -dict="$PWD/fuzz/json.dict")
        ;;
    host)
        target=host_door
        seeds=("$PWD/tests/fixtures")
        [ -d ../shared/corpus ] && seeds+=("$(cd ../shared/corpus && pwd)")
        limits=(-timeout=20 -rss_limit_mb=4096 -max_len=262144 -dict="$PWD/fuzz/pdf.dict")
        ;;
    page_ranges | box_settings)
        seeds=("$PWD/fuzz/seeds/$target")
        limits+=(-max_len=256 -dict="$PWD/fuzz/$target.dict")
        ;;
    *) echo "run-fuzz.sh: no fuzz target '$target'" >&2; exit 2 ;;
esac
build=build/fuzz
# A build folder configured from another source folder (the fuzz targets once were a project of their
# own) starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
# clang compiles the Objective-C++ halves against GNUstep, which was built for the GCC runtime: it
# takes the runtime's headers from gcc.
objc_headers="$(gcc -print-file-name=include)"
coverage=-fsanitize=fuzzer-no-link

CC=clang CXX=clang++ OBJCXX=/usr/bin/clang++ cmake -G Ninja -S . -B "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_OBJCXX_COMPILER=/usr/bin/clang++ \
    -DKALVET_SANITIZE=ON -DKALVET_FUZZ=ON -DKALVET_TESTS=OFF \
    -DCMAKE_C_FLAGS="$coverage" \
    -DCMAKE_CXX_FLAGS="$coverage" \
    -DCMAKE_OBJCXX_FLAGS="$coverage -fobjc-runtime=gcc -isystem $objc_headers" >/dev/null
cmake --build "$build" --target "fuzz_$target" -j "$(nproc 2>/dev/null || echo 2)"

# New inputs go into the working corpus; the seeds are only read. The files the fuzzer writes lie in
# shared memory when there is some, and go when the run ends. libFuzzer writes each job's log as
# fuzz-N.log into the folder it runs in, the logs' folder: the paths given to it are absolute.
corpus="$PWD/$build/corpus-$target"
artifacts="$PWD/$build/artifacts-$target"
mkdir -p "$corpus" "$artifacts"
scratch="$(mktemp -d "$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/kalvet-fuzz-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export KALVET_FUZZ_TMP="$scratch"

cores="$(nproc 2>/dev/null || echo 2)"
memory_gb="$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null || echo 3)"
workers="${KALVET_FUZZ_WORKERS:-$(( cores < memory_gb / 2 ? cores : memory_gb / 2 ))}"
[ "$workers" -ge 1 ] 2>/dev/null || workers=1

logs="$PWD/$build/logs-$target"
rm -rf "$logs"
mkdir -p "$logs"

echo "== fuzzing $target for $seconds s with $workers workers (logs in $build/logs-$target/)"
status=0
fuzzer="$PWD/$build/fuzz_$target"
(cd "$logs" && "$fuzzer" -jobs="$workers" -workers="$workers" -max_total_time="$seconds" "${limits[@]}" \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}") >"$logs/jobs.log" 2>&1 ||
    status=$?

# Each job's last lines give its inputs; together they are the run's rate. A job that stopped before
# them, or that a sanitizer stopped, shows its log.
inputs=0
shown=0
for log in "$logs"/fuzz-*.log; do
    [ -f "$log" ] || continue
    units="$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$log")"
    inputs=$(( inputs + ${units:-0} ))
    if [ -z "$units" ] || grep -qE '^(==[0-9]+==ERROR|SUMMARY: )' "$log"; then
        echo "== ${log#"$PWD/"}:"
        tail -n 60 "$log"
        shown=1
    fi
done
echo "== $target: $inputs inputs in $seconds s by $workers workers: $(( inputs / seconds )) a second in all," \
    "$(( inputs / seconds / workers )) each"
if [ "$status" -ne 0 ]; then
    [ "$shown" = 1 ] || tail -n 60 "$logs/jobs.log"
    echo "== $target: a worker failed (exit status $status); what it ran on is in ${artifacts#"$PWD/"}/" >&2
    exit "$status"
fi
