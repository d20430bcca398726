// kalvet-host undo: removes the last update of each file given when kalvet-host appended it, giving
// back the file as it was before that update, byte for byte; otherwise says why not (UpdateMark.h says
// how kalvet-host knows its own updates).
//
// --json writes one object per file, in the order given (schema, stable):
//   {"file": PATH, "dry_run": BOOL, "update_bytes": N (the update removed), "earlier_bytes": N (the
//    file that comes back), "changes": [{"pages": [FIRST, LAST], "box": NAME, "now": ENTRY,
//    "before": ENTRY}] (with --dry-run: each box that would change back, by runs of pages; ENTRY is
//    [x0, y0, x1, y1] as the file holds it, "inherited" with the numbers of the node above, "malformed"
//    or null for none), "saved": PATH or null, "error": TEXT or null, "exit": CODE}
// "update_bytes" to "changes" are left out when the update cannot be removed.
#pragma once

#include "Options.h"

namespace cli {

// Returns the exit code: kOk, kRefused when a file's last update is not kalvet-host's (or cannot be
// removed for another reason the message gives), kDocumentError for a file that cannot be read, the
// output's codes as crop has them, kSomeFilesFailed among several files.
int runUndo(const Options& options);

} // namespace cli
