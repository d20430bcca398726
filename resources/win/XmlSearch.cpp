// The Windows half of the element reader's search. The C runtime has no case-insensitive substring
// search, so every position from the start is compared with a bounded case-insensitive comparison.
#include "resources/XmlSearch.h"

#include <string.h>

const char* findIgnoringCase(const char* text, const char* pattern) {
    size_t textLength = strlen(text);
    size_t patternLength = strlen(pattern);
    if (patternLength > textLength)
        return nullptr;
    for (size_t at = 0; at <= textLength - patternLength; ++at)
        if (_strnicmp(text + at, pattern, patternLength) == 0)
            return text + at;
    return nullptr;
}
