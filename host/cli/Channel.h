// Where kalvet-host's words go, for every command alike. Results for people (summaries, tables, the
// menus) go to standard output, unless standard output carries the result itself (a PDF or PNG with
// -o -, or JSON), when they go to standard error or, with --json, nowhere. Everything else (errors,
// warnings, notes) goes to standard error, one line each with the program's name in front, and
// --quiet keeps all but errors back.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// How the run speaks: `quiet` for --quiet; `dataOnStandardOutput` when standard output carries a PDF,
// a PNG or JSON; `json` when that data is the report itself (--json), so the report for people is
// not shown at all.
void setUpChannel(bool quiet, bool dataOnStandardOutput, bool json);

// Where a command's report for people goes: standard output, standard error, or a sink.
std::ostream& results();
// Standard output, for the JSON report or the data a command writes there.
std::ostream& data();
bool quietRun();

// "kalvet-host: TEXT" on standard error, always; kept in `errors` too while collectErrors gives one.
void tellError(const std::string& text);
// Keeps every error told from now on in `errors` as well (null: no more).
void collectErrors(std::vector<std::string>* errors);
// "kalvet-host: warning: FILE: TEXT" on standard error, one line for each warning, unless quiet; kept
// in `warnings` too, as "FILE: TEXT", while collectWarnings gives one.
void tellWarnings(const std::string& file, const std::vector<std::string>& warnings);
// "kalvet-host: TEXT" on standard error, unless quiet: what is worth knowing but is no result; kept
// with the warnings.
void tellNote(const std::string& text);
// Keeps every warning and note told from now on in `warnings` as well (null: no more).
void collectWarnings(std::vector<std::string>* warnings);

// A mistake on the command line, found before any work: thrown anywhere, caught at the entry, where it
// becomes one line, then "try 'kalvet-host --help'", and exit status 1.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a usage error says after its one line, with its newline.
std::string tryHelp();

} // namespace cli
