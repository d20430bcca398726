// The page box report of kalvet-host: for each page, each of MediaBox, CropBox, TrimBox and BleedBox
// as stored (own, inherited or missing) and as the host reports it to a plug-in.
#pragma once

#include "host/core/DocumentBackend.h"

#include <ostream>

namespace host {

void printBoxTable(std::ostream& out, DocumentBackend& document);

} // namespace host
