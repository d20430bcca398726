// How a run ends when it is interrupted (Ctrl-C, SIGTERM, SIGHUP): the temporary files of saves in
// progress are removed (ReplacingFile), the line the command prepared is written to standard error, saying
// how far it got, and the process ends by the same signal, so that whoever started it sees it was
// interrupted (a shell: exit status 128 + the signal, 130 for Ctrl-C). kill -9 cannot be caught; the
// next run that saves into the folder removes what it left.
#pragma once

#include "host/core/Exported.h"
#include <string>

namespace host {

// Installs that ending for SIGINT, SIGTERM and SIGHUP, where their action is still the default one.
KALVET_EXPORTED void catchInterruptions();

// The line written when the process is interrupted from now on ("" for none), prepared ahead because
// the signal handler may only write what is ready. Called from the program, never from the handler.
KALVET_EXPORTED void setInterruptionNotice(const std::string& line);

// Removes every temporary file of a save in progress; async-signal-safe (SaveTemporaries.cpp).
void removeInterruptedTemporaries();

} // namespace host
