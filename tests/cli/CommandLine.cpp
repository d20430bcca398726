/*
 * Runs the kalvet-host program named by KALVET_HOST_CLI with the given arguments, and counts the
 * lines of a text that hold a given part.
 */
#include "CommandLine.h"

#include <sstream>

namespace kalvet_test {

CommandResult kalvetHost(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {KALVET_HOST_CLI};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run(command);
}

int linesWith(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos)
            ++count;
    return count;
}

} // namespace kalvet_test
