#!/usr/bin/env bash
# Builds the host door fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in its own build folder and runs it for a bounded time, seeded with the test fixtures and, when it is
# beside the project, the shared corpus of real PDFs. Fails when the fuzzer finds a crash, a sanitizer
# report or a broken invariant; the input that did it is left in build/fuzz-host/artifacts/, to become a
# fixture and a test.
#
#   fuzz/run-host-fuzz.sh [SECONDS]      (default 60; KALVET_FUZZ_SECONDS does the same)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${KALVET_FUZZ_SECONDS:-60}}"
build=build/fuzz-host
# clang compiles the Objective-C++ halves against GNUstep, which was built for the GCC runtime: it
# takes the runtime's headers from gcc.
objc_headers="$(gcc -print-file-name=include)"
coverage=-fsanitize=fuzzer-no-link

CC=clang CXX=clang++ OBJCXX=/usr/bin/clang++ cmake -G Ninja -S fuzz -B "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_OBJCXX_COMPILER=/usr/bin/clang++ \
    -DKALVET_SANITIZE=ON \
    -DCMAKE_C_FLAGS="$coverage" \
    -DCMAKE_CXX_FLAGS="$coverage" \
    -DCMAKE_OBJCXX_FLAGS="$coverage -fobjc-runtime=gcc -isystem $objc_headers" >/dev/null
cmake --build "$build" --target fuzz_host_door -j "$(nproc 2>/dev/null || echo 2)"

# New inputs go into the working corpus; the seeds are only read. The plug-in's home folder lies in
# shared memory when there is some, and goes when the run ends.
mkdir -p "$build/corpus-host" "$build/artifacts"
seeds=(tests/fixtures)
[ -d ../shared/corpus ] && seeds+=(../shared/corpus)
scratch="$(mktemp -d "$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/kalvet-fuzz-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export KALVET_FUZZ_TMP="$scratch"
echo "== fuzzing the host's door for $seconds s"
"$build/fuzz_host_door" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=262144 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$build/corpus-host" "${seeds[@]}"
