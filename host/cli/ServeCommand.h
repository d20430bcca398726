// kalvet-host serve: a run that stays open for jobs, for pipelines that get their files one at a time.
// The plug-in is loaded once; each line of standard input is one job, the command line of one
// kalvet-host command as a JSON array of strings (["crop", "trim", "a.pdf", "-o", "out/a.pdf"]), and
// each job is answered by one line of JSON on standard output:
//   {"status": CODE, "report": JSON or null, "output": TEXT, "error": TEXT or null}
// "status" is the exit status the command would end with on its own; "report" what it writes with
// --json (crop and boxes, for which --json is implied), null for the others and for a job that did not
// run; "output" what the command prints for people (menus, info, --help: "" for crop and boxes);
// "error" the messages it told on standard error, one line each, or null. A line that is no such array,
// a usage mistake, a command that reads or writes standard input or output, and a job that fails end
// that job alone. End of input ends the run with exit status 0.
#pragma once

#include "Session.h"

namespace cli {

// Runs jobs from standard input, each through `runJob` with the session set up for it (its options in
// `session.options`).
int runServe(Session& session, int (*runJob)(Session& session));

} // namespace cli
