// The element reader of the plug-in's XML texts: a substring search for a start tag and the next
// matching end tag, names compared without ASCII case. It builds no tree and checks nothing.
#pragma once

#include <stddef.h>

// Copies the text of the first element `tag` (at most 250 bytes, and at most `size` - 1, NUL-terminated)
// into `out` of `size` bytes, and returns the number of bytes copied. 0 with `out` untouched for a null
// buffer, an empty tag, a tag of more than 64 characters, or a missing start or end tag; 0 with `out`
// "" for an empty element.
int getXMLString(const char* buffer, const char* tag, char* out, size_t size);

#if defined(KALVET_PLATFORM_MAC)
// The whole text of the first element `tag`, of any length, in a new block from myalloc (release with
// myfree); null when there is none, or without memory. The end tag names only the first word of `tag`,
// so a start tag written with attribute text is closed by its plain end tag; a first word of more than
// 60 characters is refused (null), because the end tag's 64-byte field holds no longer name.
char* getXMLData(const char* buffer, const char* tag);
#endif
