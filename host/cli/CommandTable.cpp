/*
 * Finds a command by its word with a linear scan of kCommandInfo, in list order.
 */
#include "CommandTable.h"

#include <string>

namespace cli {

const CommandInfo* findCommand(const std::string& name) {
    for (const CommandInfo& command : kCommandInfo)
        if (name == command.name)
            return &command;
    // Any word naming no command gives null.
    return nullptr;
}

} // namespace cli
