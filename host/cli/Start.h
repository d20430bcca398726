// What both programs of kalvet-host do first: choose the language, read the command line, answer
// --help and --version, and run the command, turning anything it did not catch into a message and exit 2.
#pragma once

#include "Options.h"

namespace cli {

// What kalvet-host is, in a line for people, with its newline: the first line of --version and info.
std::string purposeText();
// What --version prints, with its newline.
std::string versionText(const Options& options);
// With --help or --version in `options`, what it prints, on standard output, and true; false without.
bool answerHelpOrVersion(const Options& options);

// Runs the command line `argv` with `run` for the command; returns the exit code.
int startKalvetHost(int argc, char** argv, int (*run)(Options& options));

} // namespace cli
