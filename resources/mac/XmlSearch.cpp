// The macOS half of the element reader's search: the C library's case-insensitive substring search.
#include "resources/XmlSearch.h"

#include <string.h>

const char* findIgnoringCase(const char* text, const char* pattern) {
    return strcasestr(text, pattern);
}
