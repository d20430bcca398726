#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in its own
# build folder and runs it for a bounded time, seeded with the project's own files. Fails when the
# fuzzer finds a crash, a sanitizer report or a broken invariant; the input that did it is left in
# build/fuzz/artifacts-TARGET/.
#
#   fuzz/run-fuzz.sh TARGET [SECONDS]      (default 30; KALVET_FUZZ_SECONDS does the same)
#
# Targets: settings (the settings store, seeded with the settings fixtures), strings (the XML element
# reader and the string-table lookups, seeded with the shipped string tables and the tests' tables) and
# host (the host's door: bytes opened as a PDF file, listed, cropped by the loaded plug-in and saved;
# seeded with the test fixtures and, when it is beside the project, the shared corpus of real PDFs).
# An input that fails is left in build/fuzz/artifacts-TARGET/, to become a fixture and a test. The host
# target mutates with the PDF tokens of fuzz/pdf.dict. To fuzz for hours, give the seconds (the working
# corpus in build/fuzz/corpus-TARGET/ grows from run to run): fuzz/run-fuzz.sh host 14400
set -euo pipefail
cd "$(dirname "$0")/.."

target="${1:?usage: fuzz/run-fuzz.sh settings|strings|host [SECONDS]}"
seconds="${2:-${KALVET_FUZZ_SECONDS:-30}}"
limits=(-timeout=10)
case "$target" in
    settings) seeds=(tests/fixtures/settings) ;;
    strings) seeds=(resources/strings tests/resources/tables) ;;
    host)
        target=host_door
        seeds=(tests/fixtures)
        [ -d ../shared/corpus ] && seeds+=(../shared/corpus)
        limits=(-timeout=20 -rss_limit_mb=4096 -max_len=262144 -dict=fuzz/pdf.dict)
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
# shared memory when there is some, and go when the run ends.
corpus="$build/corpus-$target"
artifacts="$build/artifacts-$target"
mkdir -p "$corpus" "$artifacts"
scratch="$(mktemp -d "$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/kalvet-fuzz-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export KALVET_FUZZ_TMP="$scratch"
echo "== fuzzing $target for $seconds s"
"$build/fuzz_$target" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}"
