// The crop's box kinds and the page box each one crops to. A box kind is the number of the crop command
// that asks for it: 1 crops to the TrimBox, 2 to the BleedBox, and any other kind crops nothing. The
// file is plain data and includes nothing, so that the command list and the test host read the same
// boxes as the crop itself.
#pragma once

enum {
    kCropToTrimBox = 1,
    kCropToBleedBox = 2,
};

// The name of the page box that a crop of `kind` reads ("TrimBox"); null for any other kind.
constexpr const char* cropBoxName(long kind) {
    return kind == kCropToTrimBox ? "TrimBox" : kind == kCropToBleedBox ? "BleedBox" : nullptr;
}
