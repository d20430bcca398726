// kalvet-host's --help: the commands from the command table and the options from the option table,
// grouped by the commands that take them, with the exit statuses.
#include "OptionTable.h"
#include "TextWidth.h"

#include "host/core/Translation.h"

#include <algorithm>
#include <sstream>

namespace cli {

using host::formatted;
using host::translated;

namespace {

const char kOptionForms[] =
    N_("Options take their value as --name=VALUE or --name VALUE; -- ends the options.\n");

const char kExitStatus[] =
    N_("exit status: 0 done, 1 usage, 2 unreadable document or the command failed on it (nothing saved),\n"
       "  3 plug-in not loaded, 4 save failed (also an output folder that is missing, and for choose the\n"
       "  settings), 5 refused (the file's permissions or signatures, or an output that is the input or\n"
       "  read-only, or an object a save would write back changed), 6 some of several files failed,\n"
       "  7 crop and set: done, but no page needed a change (nothing appended; -o wrote an unchanged copy),\n"
       "  8 render: --timeout or --max-memory reached (nothing written),\n"
       "  9 check: a page breaks a rule (or has a warning, with --strict) and every file was checked; a\n"
       "  file that could not be read or has no page to check gives 2, or 6 among several, instead\n");

// Where the descriptions of --help start, and the width they wrap at.
constexpr size_t kHelpIndent = 26;
constexpr size_t kHelpWidth = 100;

// `text` broken between words into lines that end by kHelpWidth, the lines after the first indented to
// kHelpIndent.
std::string wrapped(const std::string& text) {
    std::string result, line;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (!line.empty() && kHelpIndent + characterCount(line) + 1 + characterCount(word) > kHelpWidth) {
            result += line + "\n" + std::string(kHelpIndent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return result + line;
}

// The heading of the options `commands` take: "all commands", "crop", "boxes and render", ...
std::string commandsHeading(CommandSet commands) {
    if (commands == kEveryCommand)
        return translated("all commands");
    std::vector<std::string> names;
    for (const CommandInfo& command : kCommandInfo)
        if (commands & commandBit(command.id))
            names.push_back(command.name);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0                  ? std::string()
                 : i + 1 == names.size() ? translated(" and ")
                                         : std::string(", ")) +
                names[i];
    return text;
}

// `left` then `description` at kHelpIndent, or on the next line there when `left` reaches past it.
std::string helpLine(const std::string& left, const std::string& description) {
    std::string line = left;
    if (characterCount(left) < kHelpIndent)
        line += std::string(kHelpIndent - characterCount(left), ' ');
    else
        line += "\n" + std::string(kHelpIndent, ' ');
    return line + wrapped(description) + "\n";
}

} // namespace

std::string commandsTakingOption(const std::string& name) {
    const OptionRow* row = findOption(name);
    return row != nullptr ? commandsHeading(row->commands) : std::string();
}

std::string usageText() {
    std::ostringstream text;
    const std::string usage = translated("usage: ");
    const std::string indent(characterCount(usage), ' ');
    bool first = true;
    for (const CommandInfo& command : kCommandInfo) {
        text << (first ? usage : indent) << "kalvet-host " << translated("[options]") << " "
             << translated(command.synopsis) << "\n"
             << std::string(kHelpIndent, ' ') << wrapped(translated(command.description)) << "\n";
        first = false;
    }
    text << indent << "kalvet-host help | --help | --version\n" << translated(kOptionForms);
    // The options, grouped by the commands that take them, in the order the groups first appear.
    std::vector<CommandSet> groups;
    for (const OptionRow& option : optionRows())
        if (std::find(groups.begin(), groups.end(), option.commands) == groups.end())
            groups.push_back(option.commands);
    for (CommandSet group : groups) {
        text << formatted(translated("options for {1}:"), {commandsHeading(group)}) << "\n";
        for (const OptionRow& option : optionRows())
            if (option.commands == group)
                text << helpLine(std::string("  ") + option.name +
                                     (option.value ? std::string(" ") + valueForm(option) : ""),
                                 translated(option.help));
    }
    text << translated(kExitStatus);
    return text.str();
}

} // namespace cli
