// The string table that setupMyStrings keeps, for the lookups of the platform halves (stringForKey).
#pragma once

// The whole table text, NUL-terminated UTF-8; null when no table was found.
const char* loadedStringTable();
