// The exit codes of kalvet-host, by name: the programs return them, the manual page and --help explain
// them, and the tests expect them by these names.
#pragma once

namespace cli {

// Exit codes, one per kind of failure.
enum ExitCode {
    kOk = 0,
    kUsageError = 1,      // the command line is wrong
    kDocumentError = 2,   // a file cannot be opened as a PDF, or the command failed on it: nothing saved
    kPluginError = 3,     // the plug-in did not load, or lacks the menu item or button asked for
    kSaveError = 4,       // the result could not be written
    kRefused = 5,         // not done: the file forbids it (permissions, signatures), or the output would
                          // overwrite the input or a read-only file
    kSomeFilesFailed = 6, // of several files, some failed (each says why); the others were saved
    kNothingToChange = 7, // crop, set: done, but no page of any file needed a change (nothing appended)
    kLimitReached = 8,    // render: --timeout or --max-memory was reached before the view was drawn whole
    kCheckFailed = 9,     // check: a page breaks a rule (or, with --strict, has a warning)
};

} // namespace cli
