// The units of lengths and sizes on the command line: pt, mm, cm and in, the one list of what each is
// in points. Lengths are read in them (Lengths.h) and sizes written in them (NumberText.h).
#pragma once

#include <string>

namespace cli {

// Units for the sizes: points and how many of them make one unit.
struct SizeUnits {
    const char* name = "pt";
    double points = 1;
    int decimals = 2;  // as people read sizes in it: two decimals, three for inches
    int pageUnits = 0; // the host's page-units preference for it: 0 pt, 1 in, 2 mm, 3 cm
};

// The units named "pt", "mm", "cm" or "in"; false for another name.
bool sizeUnitsNamed(const std::string& name, SizeUnits& units);
// The units of --units (`name`), points when it was not given; its value was checked when it was read.
SizeUnits sizeUnitsOfOption(const std::string& name);

} // namespace cli
