// Cropping: every page of a document that has its own box of the name it is given (TrimBox or BleedBox)
// gets its crop box and its media box set to that box, exactly as the host reads it; a box without area
// is no page size, and its page is left as it is. Which box a crop command crops to is written once, in
// the command list (plugin/CommandList.h), and handed here by the command's dispatcher.
#pragma once

#include "sdk/ASTypes.h"

// Box kinds: the command numbers of the two crop commands, by which callers name a crop
// (plugin/Commands.cpp holds them to the command list's numbers).
enum {
    kCropToTrimBox = 1,
    kCropToBleedBox = 2,
};

// Crops every page of `doc` that has its own box named `boxName` ("TrimBox") with an area; a null name
// crops nothing.
void cropToBox(PDDoc doc, const char* boxName);

// The crop command: crops the document of the active document window to its boxes named `boxName`, or
// does nothing without one.
void cropActiveDocument(const char* boxName);
