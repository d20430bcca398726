// Runs kalvet-host as a person does, and looks at what it printed.
#pragma once

#include "tests/support/Commands.h"

#include <string>
#include <vector>

namespace kalvet_test {

// kalvet-host with `arguments`; standard output and standard error together.
CommandResult kalvetHost(const std::vector<std::string>& arguments);

// The lines of `text` that hold `part`.
int linesWith(const std::string& text, const std::string& part);

} // namespace kalvet_test
