// kalvet-host crop: each file opened, cropped through the plug-in's menu item (or its tool button) and
// saved on its own, with a short summary per file and a total for several.
#pragma once

#include "Session.h"

namespace cli {

// `session.options.arguments`: "crop", "trim" or "bleed", then the input files.
//
// With --json, standard output holds one JSON array with an object per file, in the order given
// (stable; documented in README):
//   {"file": PATH, "box": "TrimBox"|"BleedBox", "dry_run": BOOL,
//    "pages": N, "cropped": N, "already_at_box": N,
//    "left_alone": {"no_box": N, "inherited_only": N, "no_area": N, "other": N},
//    "taken_as_intersection": [PAGE...] (from 1: pages whose box reaches outside the MediaBox and was
//    taken as its intersection with it),
//    "saved": PATH or null ("-" for standard output), "saving": "incremental"|"full"|"copy"|"none",
//    "warnings": [TEXT...], "error": TEXT or null, "exit": CODE}
// "pages" to "taken_as_intersection" are absent when the command did not run over the file (it failed
// before). "exit" is the file's own outcome, what the command ends with for it alone: 7 when no page of
// it needed a change.
int runCrop(Session& session);

} // namespace cli
