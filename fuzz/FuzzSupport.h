// What every fuzz target does alike: stop the run when something that must always hold does not, and
// make a folder of its own for the files it writes.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <string>

// The name each fuzz target gives itself in its messages ("settings fuzz: ...").
extern const char kFuzzTargetName[];

// Ends the run with `what` when `condition` is false; libFuzzer keeps the input that did it.
inline void require(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "%s fuzz: %s\n", kFuzzTargetName, what);
        abort();
    }
}

// A new folder of this process named kalvet-<name>-fuzz-XXXXXX, in KALVET_FUZZ_TMP (run-fuzz.sh makes
// one in shared memory, since saves flush their files to the disk, and removes it afterwards), else in
// /tmp.
inline std::string makeFuzzFolder(const char* name) {
    const char* base = getenv("KALVET_FUZZ_TMP");
    std::string folder = std::string(base != nullptr ? base : "/tmp") + "/kalvet-" + name + "-fuzz-XXXXXX";
    require(mkdtemp(&folder[0]) != nullptr, "cannot make a temporary folder");
    return folder;
}
