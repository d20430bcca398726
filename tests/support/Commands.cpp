/*
 * Runs a program in a forked child whose standard output, and optionally standard error, goes into
 * a pipe. The parent reads that pipe to its end before it waits, and also labels argument lists
 * for test output.
 */
#include "Commands.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalvet_test {

std::string commandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments)
        line += (line.empty() ? "" : " ") + argument;
    // An empty list reads "(nothing)", so a row label is never blank.
    return line.empty() ? std::string("(nothing)") : line;
}

CommandResult run(const std::vector<std::string>& arguments, Streams streams) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // In the child, the needed streams are copied onto the pipe or /dev/null, and then both
        // original pipe ends are closed.
        dup2(pipeEnds[1], STDOUT_FILENO);
        if (streams == Streams::both) {
            dup2(pipeEnds[1], STDERR_FILENO);
        } else {
            int nowhere = ::open("/dev/null", O_WRONLY);
            dup2(nowhere, STDERR_FILENO);
            close(nowhere);
        }
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // execvp searches PATH for argv[0] and returns only when it fails; the child then leaves
        // with 127 through _exit, which skips exit handlers copied from the parent.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes its write end first; while any writer stays open, read would never see end
    // of file.
    close(pipeEnds[1]);
    CommandResult result;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // A child that did not exit normally, such as one ended by a signal, gets exit code -1;
    // ru_maxrss gives the peak memory.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.maxResidentKb = usage.ru_maxrss;
    return result;
}

} // namespace kalvet_test
