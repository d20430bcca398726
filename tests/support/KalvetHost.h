// kalvet-host as every test starts it: the program this build made, run in the test process's own user
// folders (useTestUserFolders: a home of its own, no XDG_CONFIG_HOME), so that no run reads or changes
// the real user's settings or documents; and its exit codes by the names the program gives them.
#pragma once

#include "host/cli/ExitCode.h"
#include "tests/support/Commands.h"

#include <string>
#include <vector>

namespace kalvet_test {

// kalvet-host's exit codes, as host/cli/ExitCode.h names them; a test file takes them with
// `using namespace kalvet_test::exit_codes;`.
namespace exit_codes {
using cli::kCheckFailed;
using cli::kDocumentError;
using cli::kLimitReached;
using cli::kNothingToChange;
using cli::kOk;
using cli::kPluginError;
using cli::kRefused;
using cli::kSaveError;
using cli::kSomeFilesFailed;
using cli::kUsageError;
} // namespace exit_codes

// The kalvet-host this build made.
std::string kalvetHostPath();

// The command that starts kalvet-host with `arguments`, for run() or for a child a test starts itself.
// `environment`, when given, is env's words before the program: "-u NAME" first, then NAME=VALUE.
std::vector<std::string> kalvetHostCommand(const std::vector<std::string>& arguments,
                                           const std::vector<std::string>& environment = {});

// The same command as one line for sh -c, each word quoted, to which a test adds its redirections.
std::string kalvetHostShellCommand(const std::vector<std::string>& arguments);

// Runs kalvet-host with `arguments` and collects what it printed.
CommandResult kalvetHost(const std::vector<std::string>& arguments, Streams streams = Streams::both);

// Whether `text` (what kalvet-host printed) holds `part`.
bool contains(const std::string& text, const std::string& part);
// The lines of `text` that hold `part`.
int linesWith(const std::string& text, const std::string& part);

} // namespace kalvet_test
