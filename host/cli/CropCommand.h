// kalvet-host crop: each file opened, cropped through the plug-in's menu item (or its tool button) and
// saved on its own, with a short summary per file and a total for several.
#pragma once

#include "Session.h"

namespace cli {

// `session.options.arguments`: "crop", "trim" or "bleed", then the input files.
int runCrop(Session& session);

} // namespace cli
