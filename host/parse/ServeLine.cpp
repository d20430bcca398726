#include "ServeLine.h"

#include "host/core/Translation.h"

#include <nlohmann/json.hpp>

namespace parse {

using host::translated;

namespace {

using Json = nlohmann::json;

// What went wrong with a line, in the order the reader finds it.
enum class Problem { none, notStrings, nul, trailing };

// Takes the events of nlohmann's reader over a line that starts with '[', keeping the strings of the
// outer array and stopping at the first thing that is not one.
class ArgumentsReader : public nlohmann::json_sax<Json> {
  public:
    explicit ArgumentsReader(std::vector<std::string>& arguments) : mArguments(arguments) {}

    bool start_array(std::size_t) override {
        if (mInArray)
            return stop(Problem::notStrings);
        mInArray = true;
        return true;
    }
    bool end_array() override {
        mInArray = false;
        mClosed = true;
        return true;
    }
    bool string(string_t& value) override {
        if (value.find('\0') != std::string::npos)
            return stop(Problem::nul);
        mArguments.push_back(value);
        return true;
    }
    // A broken JSON text: after the array, what follows it; within it, broken JSON.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return stop(mClosed ? Problem::trailing : Problem::notStrings);
    }
    bool null() override { return stop(Problem::notStrings); }
    bool boolean(bool) override { return stop(Problem::notStrings); }
    bool number_integer(number_integer_t) override { return stop(Problem::notStrings); }
    bool number_unsigned(number_unsigned_t) override { return stop(Problem::notStrings); }
    bool number_float(number_float_t, const string_t&) override { return stop(Problem::notStrings); }
    bool binary(binary_t&) override { return stop(Problem::notStrings); }
    bool start_object(std::size_t) override { return stop(Problem::notStrings); }
    bool key(string_t&) override { return stop(Problem::notStrings); }
    bool end_object() override { return stop(Problem::notStrings); }

    Problem problem() const { return mProblem; }

  private:
    bool stop(Problem problem) {
        mProblem = problem;
        return false;
    }

    std::vector<std::string>& mArguments;
    bool mInArray = false, mClosed = false;
    Problem mProblem = Problem::none;
};

// Whether the first character of `line` after JSON's white space is '['.
bool startsAnArray(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\n\r");
    return first != std::string::npos && line[first] == '[';
}

} // namespace

bool readServeLine(const std::string& line, std::vector<std::string>& arguments, std::string& error) {
    arguments.clear();
    if (!startsAnArray(line)) {
        error =
            translated("a job is a JSON array of strings, such as [\"crop\", \"trim\", \"a.pdf\", \"-o\", "
                       "\"out.pdf\"]");
        return false;
    }
    ArgumentsReader reader(arguments);
    Json::sax_parse(line.begin(), line.end(), &reader);
    // The library's reader takes a NUL byte for the end of the text. Within the array it is broken JSON
    // (a control character in a string, or the end before the array's); after it, it follows the array.
    Problem problem = reader.problem();
    if (problem == Problem::none && line.find('\0') != std::string::npos)
        problem = Problem::trailing;
    switch (problem) {
    case Problem::none:
        break;
    case Problem::notStrings:
        error = translated(
            "a job is a JSON array of strings; this one holds something else, or its JSON is broken");
        return false;
    case Problem::nul:
        error = translated("an argument of the job holds a NUL character");
        return false;
    case Problem::trailing:
        error = translated("a job is one JSON array on its own line; something follows it");
        return false;
    }
    if (arguments.empty()) {
        error = translated("the job is empty; it wants a command");
        return false;
    }
    return true;
}

} // namespace parse
