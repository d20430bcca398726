// Runs other programs from tests (the independent PDF readers), without a shell.
#pragma once

#include <string>
#include <vector>

namespace kalvet_test {

struct CommandResult {
    int exitCode = -1;
    std::string output;
    long maxResidentKb = 0; // the program's peak resident memory, in KiB
};

enum class Streams {
    both,           // standard output and standard error together
    standardOutput, // standard output alone; standard error is dropped
};

// `arguments` joined by spaces, as a person would type them: the label of a table row that runs them.
std::string commandLine(const std::vector<std::string>& arguments);

// Runs `arguments` (the program first) and collects its output.
CommandResult run(const std::vector<std::string>& arguments, Streams streams = Streams::both);

} // namespace kalvet_test
