// Reading kalvet-host's command line into Options, row by row of the option table, and where the
// program finds what it was installed with.
#include "Options.h"
#include "OptionTable.h"

#include "host/core/Translation.h"
#include "host/parse/Suggestion.h"

#include <cstdlib>
#include <filesystem>

namespace cli {

using host::formatted;
using host::translated;

std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

std::string installedFile(const std::string& relative) {
    const std::filesystem::path folder = programFolder();
    if (folder.empty())
        return std::string();
    // bin/kalvet-host, or lib/kalvet/kalvet-host-run: the prefix is one or two folders up.
    std::filesystem::path prefix = folder.parent_path();
    if (folder.filename() == "kalvet" && prefix.filename() == "lib")
        prefix = prefix.parent_path();
    const std::filesystem::path file = prefix / relative;
    std::error_code error;
    return std::filesystem::exists(file, error) ? file.string() : std::string();
}

std::string defaultPlugin() {
    const std::string installed = installedFile(kInstalledPlugin);
    return installed.empty() ? KALVET_DEFAULT_PLUGIN : installed;
}

namespace {

// "a, b or c" for a null-terminated list.
std::string alternatives(const char* const* values) {
    std::string text;
    for (size_t i = 0; values[i] != nullptr; ++i)
        text += (i == 0                     ? std::string()
                 : values[i + 1] == nullptr ? translated(" or ")
                                            : std::string(", ")) +
                values[i];
    return text;
}

bool allows(const OptionRow& option, const std::string& value) {
    for (size_t i = 0; option.allowed[i] != nullptr; ++i)
        if (value == option.allowed[i])
            return true;
    return false;
}

} // namespace

namespace {

// The row of the option `name`; raises UsageError, with the nearest option's name, when there is none.
const OptionRow& knownOption(const std::string& name) {
    const OptionRow* row = findOption(name);
    if (row == nullptr) {
        std::vector<std::string> names;
        for (const OptionRow& option : optionRows())
            names.push_back(option.name);
        throw UsageError(formatted(translated("unknown option {1}"), {name}) + didYouMean(name, names));
    }
    return *row;
}

// Reads the option argv[i] into `options`: its value after "=" or, for an option that takes one and
// has none there, argv[i + 1] (`i` then passes it). Raises UsageError for a mistake.
void readOption(int argc, char** argv, int& i, Options& options) {
    const std::string arg = argv[i];
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionRow& row = knownOption(name);
    std::string value;
    if (row.value == nullptr) {
        if (equals != std::string::npos)
            throw UsageError(formatted(translated("{1} takes no value"), {name}));
    } else if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
        value = argv[++i];
    } else {
        throw UsageError(formatted(translated("{1} needs a value ({2})"), {name, valueForm(row)}));
    }
    if (host::PageBox box; takesBoxName(row) && pageBoxNamed(value, box))
        value = row.allowed[static_cast<int>(box)];
    if (row.allowed != nullptr && !allows(row, value)) {
        std::vector<std::string> known;
        for (const char* const* allowed = row.allowed; *allowed != nullptr; ++allowed)
            known.emplace_back(*allowed);
        throw UsageError(
            formatted(translated("{1} wants {2}, not {3}"), {name, alternatives(row.allowed), value}) +
            didYouMean(value, known));
    }
    std::string error;
    if (!row.apply(options, value, error))
        throw UsageError(error.empty() ? formatted(translated("bad value for {1}: {2}"), {name, value})
                                       : error);
    options.given.push_back(row.name);
}

} // namespace

void parseOptions(int argc, char** argv, Options& options) {
    const char* plugin = std::getenv("KALVET_PLUGIN");
    options.plugin = plugin != nullptr ? plugin : defaultPlugin();
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-')
            options.arguments.push_back(arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "-h")
            options.help = true;
        else
            readOption(argc, argv, i, options);
    }
    if (!options.arguments.empty() && options.arguments[0] == "help")
        options.help = true;
    if (options.arguments.empty() && !options.help && !options.version)
        throw UsageError(translated("no command given"));
}

} // namespace cli
