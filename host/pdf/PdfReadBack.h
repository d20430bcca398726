// The read-back check of a saved PDF file: nothing replaces a file, nor is handed out, unless it reads
// back as it was meant to be written.
#pragma once

#include "host/core/DocumentBackend.h"
#include "host/pdf/PdfRewriteCheck.h"

#include <string>
#include <vector>

struct fz_stream;

namespace host::pdf {

struct DocumentState;

// Opens the saved file that `stream` (taken over) reads, saved from `document`, on its own as a reader
// would, with the password `document` was opened with, and raises HostException(fileWrite) naming
// `target` and what is wrong unless it opens without repair, is encrypted exactly when `document` is
// (and then opens with the same password and rights), has as many pages, and every page box set since
// opening holds the value it was last set to. Only the changed pages are read, so the check costs
// little on a large file. Memory running out on the way raises general, saying so. Then every object
// the save in `mode` wrote anew must hold what the input holds (checkRewrittenObjects, with
// `originals`), or HostException(wouldChange) is raised.
void checkSavedStream(const DocumentState& document, fz_stream* stream, const std::string& target,
                      SaveMode mode, const std::vector<OriginalEntry>& originals);

} // namespace host::pdf
