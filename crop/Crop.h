// Cropping: every page of a document that has its own TrimBox (or BleedBox) gets its crop box and its
// media box set to that box, exactly as the host reads it; a box without area is no page size, and its
// page is left as it is.
#pragma once

#include "crop/CropKinds.h"
#include "sdk/ASTypes.h"

// Crops every page of `doc` that has its own box of `kind` with an area; any other kind crops nothing.
void cropToBox(PDDoc doc, ASInt32 kind);

// The crop command: crops the document of the active document window, or does nothing without one.
void cropActiveDocument(ASInt32 kind);
