// What each platform half of the XML element reader provides (resources/win/, resources/mac/).
#pragma once

// The first place in `text` where `pattern` occurs, ASCII letters compared without case and every
// other byte exactly; null when there is none. Both are NUL-terminated; `pattern` is never empty.
const char* findIgnoringCase(const char* text, const char* pattern);
