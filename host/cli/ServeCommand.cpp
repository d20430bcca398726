#include "ServeCommand.h"

#include "JsonDocuments.h"
#include "Start.h"
#include "host/core/Translation.h"
#include "host/parse/ServeLine.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include <unistd.h>

namespace cli {

using host::formatted;
using host::translated;

namespace {

// The options that set up the whole process (the plug-in and how the host presents itself to it): they
// are given to serve, and a job cannot change them.
const char* const kServeWideOptions[] = {"--plugin", "--language", "--host-version", "--table"};

// Runs the job whose command line is `arguments`, as kalvet-host would run it on its own; its exit status.
int runJob(Session& session, const Options& serve, const std::vector<std::string>& arguments,
           int (*run)(Session& session)) {
    Options job;
    job.settings = serve.settings;
    job.quiet = serve.quiet;
    job.trace = serve.trace;
    job.staysOpen = true;
    std::vector<std::string> words = {"kalvet-host"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    parseOptions(static_cast<int>(words.size()), argv.data(), job);
    job.plugin = serve.plugin;
    for (const std::string& name : job.given)
        for (const char* wide : kServeWideOptions)
            if (name == wide)
                throw UsageError(formatted(translated("{1} is given to serve itself, not to a job"), {name}));
    if (answerHelpOrVersion(job))
        return kOk;
    checkConfiguration(job);
    const CommandId command = job.command->id;
    if (command == CommandId::serve)
        throw UsageError(translated("serve does not run as a job of serve"));
    // Standard input carries the jobs and standard output the answers.
    for (size_t i = 1; i < job.arguments.size(); ++i)
        if (job.arguments[i] == "-")
            throw UsageError(translated("a job of serve cannot read standard input: it carries the jobs"));
    if (job.output == "-")
        throw UsageError(
            translated("a job of serve cannot write to standard output: it carries the answers"));
    if (job.render.timeout > 0 || job.render.maxMemoryMb > 0)
        throw UsageError(translated(
            "--timeout and --max-memory hold for a whole process: run render with them on its own"));
    // The report of a command that has one is the job's answer.
    if (takesOption(command, "--json"))
        job.json = true;
    setUpChannel(job.quiet, false, job.json);
    session.startJob(job);
    return run(session);
}

// Standard output into `into` while it lives; what a job writes there is its answer's.
class CapturedOutput {
  public:
    explicit CapturedOutput(std::ostringstream& into) : mSaved(std::cout.rdbuf(into.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(mSaved); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

  private:
    std::streambuf* mSaved;
};

} // namespace

int runServe(Session& session, int (*run)(Session& session)) {
    if (!session.loadPlugin())
        return kPluginError;
    const Options serve = session.options;
    // The answers go to standard output as it was; from here on whatever else writes there (a library's
    // message, say) goes to standard error, so that the answers stay one line each.
    std::cout.flush();
    std::fflush(stdout);
    const int answerDescriptor = dup(STDOUT_FILENO);
    std::FILE* answers = answerDescriptor >= 0 ? fdopen(answerDescriptor, "w") : nullptr;
    if (answers == nullptr || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        tellError(formatted(translated("cannot keep standard output for the answers: {1}"),
                            {std::strerror(errno)}));
        return kDocumentError;
    }
    // A job may change the locale (render takes the user's); the next starts with this one.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    for (std::string line; std::getline(std::cin, line);) {
        ServeAnswer answer;
        bool hasReport = false; // the command writes a JSON report
        std::ostringstream written;
        collectErrors(&answer.errors);
        collectWarnings(&answer.warnings);
        {
            const CapturedOutput captured(written);
            std::vector<std::string> arguments;
            std::string error;
            try {
                if (!parse::readServeLine(line, arguments, error))
                    throw UsageError(error);
                answer.status = runJob(session, serve, arguments, run);
                hasReport = session.options.json;
            } catch (const UsageError& mistake) {
                tellError(mistake.what());
                answer.status = kUsageError;
            } catch (const std::exception& failure) {
                // Whatever a command did not catch itself ends the job as it would end the command.
                tellError(failure.what());
                answer.status = kDocumentError;
            }
            std::cout.flush();
        }
        collectErrors(nullptr);
        collectWarnings(nullptr);
        std::setlocale(LC_ALL, locale.c_str());
        // The report of a command that writes one is the answer's "report", when it is whole.
        answer.output = written.str();
        if (hasReport && readJson(answer.output, answer.report))
            answer.output.clear();
        const std::string text = serveAnswerLine(answer);
        std::fwrite(text.data(), 1, text.size(), answers);
        std::fflush(answers);
    }
    std::fclose(answers);
    return kOk;
}

} // namespace cli
