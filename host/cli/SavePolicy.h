// What kalvet-host may do with a document, from what the document allows: whether it may be cropped at
// all, and how it is saved. A signature stays valid only when its bytes stay as they are, so a signed
// file is saved as an incremental update, and anything that would break a signature or a certification
// is done only when the user confirmed it with --break-signatures.
#pragma once

#include "host/core/DocumentBackend.h"

#include <string>
#include <vector>

namespace cli {

struct SaveRequest {
    bool full = false;            // --full: a full rewrite asked for
    bool breakSignatures = false; // --break-signatures: the user accepts that signatures stop verifying
};

// Why the document must not be cropped (or, `settingBoxes`, have its boxes set), or empty when it may
// be: permissions that forbid changes (lifted by the owner password), or a certification that a change
// would invalidate (unless the user accepts it).
std::string croppingRefusal(const host::DocumentSecurity& security, const SaveRequest& request,
                            bool settingBoxes = false);

struct SaveDecision {
    bool refused = false;
    std::string reason; // why it was refused
    host::SaveMode mode = host::SaveMode::incremental;
    std::vector<std::string> notices; // what the user should know about how it was saved
};

// How to save the document: as asked, except that a file to which no update can be appended (one
// MuPDF had to repair, or whose cross-reference mixes tables and streams) is written whole, said in a
// notice, and a full rewrite of a signed file is refused unless the user accepts that its
// signatures break.
SaveDecision decideSave(const host::DocumentSecurity& security, const SaveRequest& request);

} // namespace cli
