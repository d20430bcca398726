/*
 * Builds and runs kalvet-host commands after switching the process to the test user folders, and
 * searches as plain text what the program printed.
 */
#include "KalvetHost.h"
#include "UserFolders.h"

#include <sstream>

namespace kalvet_test {

std::string kalvetHostPath() {
    return KALVET_HOST_PATH;
}

std::vector<std::string> kalvetHostCommand(const std::vector<std::string>& arguments,
                                           const std::vector<std::string>& environment) {
    // The program inherits the test process's environment, whose user folders are the test's own.
    useTestUserFolders();
    std::vector<std::string> command;
    // Environment words go through env ahead of the program, so they change the host's environment
    // alone; {"-u", "HOME"} gives env -u HOME followed by the host and its arguments.
    if (!environment.empty()) {
        command.push_back("env");
        command.insert(command.end(), environment.begin(), environment.end());
    }
    command.push_back(kalvetHostPath());
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::string kalvetHostShellCommand(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& word : kalvetHostCommand(arguments)) {
        // Every word is wrapped in single quotes, and an inner quote becomes '\'' (close, escaped
        // quote, reopen), so it's is written as 'it'\''s'.
        std::string quoted = "'";
        for (char ch : word)
            quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        line += (line.empty() ? "" : " ") + quoted + "'";
    }
    return line;
}

CommandResult kalvetHost(const std::vector<std::string>& arguments, Streams streams) {
    return run(kalvetHostCommand(arguments), streams);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Counts lines, not matches: a line holding `part` twice counts once. getline drops each newline,
// so a `part` that holds one never matches.
int linesWith(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos)
            ++count;
    return count;
}

} // namespace kalvet_test
