#include "ServeCommand.h"

#include "BoxTable.h"
#include "Start.h"
#include "host/core/Translation.h"

#include <cctype>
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

// A reader of JSON text (RFC 8259), strict: what it takes a browser's JSON.parse takes too.
class JsonReader {
  public:
    explicit JsonReader(const std::string& text) : mText(text) {}

    void skipSpace() {
        while (mAt < mText.size() &&
               (mText[mAt] == ' ' || mText[mAt] == '\t' || mText[mAt] == '\n' || mText[mAt] == '\r'))
            ++mAt;
    }
    bool atEnd() const { return mAt >= mText.size(); }
    bool take(char c) {
        if (mAt < mText.size() && mText[mAt] == c) {
            ++mAt;
            return true;
        }
        return false;
    }
    char peek() const { return mAt < mText.size() ? mText[mAt] : '\0'; }

    // A string, its quotes taken, into `value` as UTF-8.
    bool string(std::string& value) {
        if (!take('"'))
            return false;
        while (mAt < mText.size()) {
            const unsigned char c = static_cast<unsigned char>(mText[mAt++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c != '\\') {
                value += static_cast<char>(c);
                continue;
            }
            if (mAt >= mText.size())
                return false;
            const char escape = mText[mAt++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                value += escape;
                break;
            case 'b':
                value += '\b';
                break;
            case 'f':
                value += '\f';
                break;
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case 't':
                value += '\t';
                break;
            case 'u': {
                unsigned code = 0;
                if (!hex4(code))
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    unsigned low = 0;
                    if (!take('\\') || !take('u') || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return false;
                }
                appendUtf8(value, code);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    // Any value, passed over.
    bool value(int depth = 0) {
        if (depth > 512)
            return false;
        skipSpace();
        std::string ignored;
        switch (peek()) {
        case '"':
            return string(ignored);
        case '[':
            ++mAt;
            skipSpace();
            if (take(']'))
                return true;
            do {
                if (!value(depth + 1))
                    return false;
                skipSpace();
            } while (take(','));
            return take(']');
        case '{':
            ++mAt;
            skipSpace();
            if (take('}'))
                return true;
            do {
                skipSpace();
                if (!string(ignored))
                    return false;
                skipSpace();
                if (!take(':') || !value(depth + 1))
                    return false;
                skipSpace();
            } while (take(','));
            return take('}');
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

  private:
    bool hex4(unsigned& code) {
        if (mAt + 4 > mText.size())
            return false;
        for (int i = 0; i < 4; ++i) {
            const char c = mText[mAt++];
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
            code = code * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return true;
    }
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    bool word(const char* expected) {
        const size_t length = std::strlen(expected);
        if (mText.compare(mAt, length, expected) != 0)
            return false;
        mAt += length;
        return true;
    }
    bool digits() {
        const size_t start = mAt;
        while (mAt < mText.size() && mText[mAt] >= '0' && mText[mAt] <= '9')
            ++mAt;
        return mAt > start;
    }
    bool number() {
        take('-');
        if (!take('0') && !digits())
            return false;
        if (take('.') && !digits())
            return false;
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        return true;
    }

    const std::string& mText;
    size_t mAt = 0;
};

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
    if (job.help) {
        std::cout << usageText();
        return kOk;
    }
    if (job.version) {
        std::cout << versionText(job);
        return kOk;
    }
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

// What a job came to, for its answer line.
struct Answer {
    int status = kOk;
    bool hasReport = false; // the command writes a JSON report
    std::string written;    // what it wrote on standard output
    std::vector<std::string> errors;
    std::vector<std::string> warnings; // and notes
};

// `text` on one line: the line breaks a JSON report has between its values taken out (within its
// strings they are written as \n already).
std::string oneLine(const std::string& text) {
    std::string line;
    for (char c : text)
        if (c != '\n' && c != '\r')
            line += c;
    return line;
}

std::string answerLine(const Answer& answer) {
    std::string report = "null", output = answer.written;
    if (answer.hasReport && isJsonValue(answer.written)) {
        report = oneLine(answer.written);
        output.clear();
    }
    std::string errors;
    for (const std::string& error : answer.errors)
        errors += (errors.empty() ? "" : "\n") + error;
    std::string warnings;
    for (const std::string& warning : answer.warnings)
        warnings += (warnings.empty() ? "" : ", ") + jsonString(warning);
    return "{\"status\": " + std::to_string(answer.status) + ", \"report\": " + report +
           ", \"output\": " + jsonString(output) + ", \"warnings\": [" + warnings + "]" +
           ", \"error\": " + (answer.errors.empty() ? std::string("null") : jsonString(errors)) + "}\n";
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

bool parseJsonStrings(const std::string& text, std::vector<std::string>& arguments, std::string& error) {
    JsonReader reader(text);
    reader.skipSpace();
    if (!reader.take('[')) {
        error =
            translated("a job is a JSON array of strings, such as [\"crop\", \"trim\", \"a.pdf\", \"-o\", "
                       "\"out.pdf\"]");
        return false;
    }
    arguments.clear();
    reader.skipSpace();
    if (!reader.take(']')) {
        do {
            reader.skipSpace();
            std::string argument;
            if (!reader.string(argument)) {
                error = translated("a job is a JSON array of strings; this one holds something else, or its "
                                   "JSON is broken");
                return false;
            }
            if (argument.find('\0') != std::string::npos) {
                error = translated("an argument of the job holds a NUL character");
                return false;
            }
            arguments.push_back(argument);
            reader.skipSpace();
        } while (reader.take(','));
        if (!reader.take(']')) {
            error = translated(
                "a job is a JSON array of strings; this one holds something else, or its JSON is broken");
            return false;
        }
    }
    reader.skipSpace();
    if (!reader.atEnd()) {
        error = translated("a job is one JSON array on its own line; something follows it");
        return false;
    }
    if (arguments.empty()) {
        error = translated("the job is empty; it wants a command");
        return false;
    }
    return true;
}

bool isJsonValue(const std::string& text) {
    JsonReader reader(text);
    if (!reader.value())
        return false;
    reader.skipSpace();
    return reader.atEnd();
}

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
        Answer answer;
        std::ostringstream written;
        collectErrors(&answer.errors);
        collectWarnings(&answer.warnings);
        {
            const CapturedOutput captured(written);
            std::vector<std::string> arguments;
            std::string error;
            try {
                if (!parseJsonStrings(line, arguments, error))
                    throw UsageError(error);
                answer.status = runJob(session, serve, arguments, run);
                answer.hasReport = session.options.json;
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
        answer.written = written.str();
        const std::string text = answerLine(answer);
        std::fwrite(text.data(), 1, text.size(), answers);
        std::fflush(answers);
    }
    std::fclose(answers);
    return kOk;
}

} // namespace cli
