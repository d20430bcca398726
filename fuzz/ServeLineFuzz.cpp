// Fuzzes the reading of serve's job lines: the input is one line. Besides what the sanitizers find,
// every line checks what must always hold:
// - a line taken gives a command line that is not empty and holds no NUL, and it is the line's JSON
//   value as nlohmann/json reads the whole line: an array of those strings;
// - written back as JSON, that command line reads back the same;
// - a line that is JSON, an array of strings without NUL, not empty, is taken (unless a NUL byte follows
//   it: the library's reader ends there, serve's does not);
// - a line refused gets one of the five messages.
#include "fuzz/FuzzSupport.h"
#include "host/parse/ServeLine.h"

#include <nlohmann/json.hpp>

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

const char kFuzzTargetName[] = "serve line";

namespace {

using Json = nlohmann::json;

// Whether `value` is a job as serve takes it: an array of strings, not empty, none holding NUL.
bool isJob(const Json& value) {
    if (!value.is_array() || value.empty())
        return false;
    for (const Json& argument : value)
        if (!argument.is_string() || argument.get<std::string>().find('\0') != std::string::npos)
            return false;
    return true;
}

bool isKnownMessage(const std::string& error) {
    static const char* const known[] = {
        "a job is a JSON array of strings, such as",
        "a job is a JSON array of strings; this one holds something else, or its JSON is broken",
        "an argument of the job holds a NUL character",
        "a job is one JSON array on its own line; something follows it",
        "the job is empty; it wants a command",
    };
    for (const char* message : known)
        if (error.compare(0, std::string(message).size(), message) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    std::string error;
    const bool taken = parse::readServeLine(line, arguments, error);
    const Json whole = Json::parse(line, nullptr, false);
    const size_t first = line.find_first_not_of(" \t\n\r");
    const bool opensArray = first != std::string::npos && line[first] == '[';
    if (taken) {
        require(!arguments.empty(), "a line taken gave an empty command line");
        require(!whole.is_discarded() && whole == Json(arguments),
                "a line taken is not the JSON array of its arguments");
        std::vector<std::string> again;
        require(parse::readServeLine(Json(arguments).dump(), again, error) && again == arguments,
                "a command line written as JSON does not read back the same");
    } else {
        require(isKnownMessage(error), "a line refused got no known message");
        // nlohmann/json's own reader ends the text at a NUL byte, which serve takes as more after the job.
        const bool hasNul = line.find('\0') != std::string::npos;
        require(!opensArray || hasNul || whole.is_discarded() || !isJob(whole),
                "a job as serve takes it was refused");
    }
    return 0;
}
