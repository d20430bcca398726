/*
 * Looks up length units by name in one fixed table of conversions to points, at 72 points to the
 * inch, so one millimetre is 72 / 25.4 points.
 */
#include "Units.h"

namespace cli {

bool sizeUnitsNamed(const std::string& name, SizeUnits& units) {
    static const SizeUnits known[] = {
        {"pt", 1, 2, 0}, {"mm", 72 / 25.4, 2, 2}, {"cm", 72 / 2.54, 2, 3}, {"in", 72, 3, 1}};
    for (const SizeUnits& candidate : known)
        if (name == candidate.name) {
            units = candidate;
            return true;
        }
    return false;
}

SizeUnits sizeUnitsOfOption(const std::string& name) {
    SizeUnits units;
    sizeUnitsNamed(name, units); // "" names none, and points stay
    return units;
}

} // namespace cli
