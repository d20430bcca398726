// The localised string tables and the resource loader that chooses a resource by language.
#pragma once

#include "sdk/ASTypes.h"

#if defined(KALVET_PLATFORM_MAC)
#include <CoreFoundation/CoreFoundation.h>
#endif

// Supplied by each platform half (resources/win/StringTable.cpp, resources/mac/StringTable.mm):
// a copy of the resource `name` + `suffix` (null suffix: none) of `type`, NUL-terminated (two spare
// zero bytes), from myalloc; null when there is none or no memory. Windows: a resource of the plug-in
// module; macOS: a file of the plug-in bundle's resources with the extension `type`.
char* getResourceData(const char* name, const char* suffix, const char* type);
// The same, for `language`: `name`, then `name` + its suffix ("_D" 3, "_F" 1, "_N" 5), then `name` + "_E".
char* getResourceData(const char* name, const char* type, ASInt16 language);

// Loads "MyStrings" of type "xml" for gLanguage, freeing a table loaded before. 0, or -1 without one.
int setupMyStrings();
// The text of `key` into `out` of `size` bytes (251 hold any text); `key` itself when there is no
// table, no such key or an empty text. A text longer than the buffer is cut.
void getString(const char* key, char* out, size_t size);
// Looks up `text`, which may end in one display mark kept outside the key: the ellipsis, ':' and, on
// Windows, '?'. The mark is cut off `text` in place. `out` holds `size` bytes (512 hold any text and
// its mark); a text that does not fit is cut, and the mark is kept only when it fits whole.
void translateString(char* text, char* out, size_t size);
// The table setupMyStrings keeps, for the lookups of the platform halves (stringForKey): the whole
// text, NUL-terminated UTF-8; null when no table was found.
const char* loadedStringTable();

#if defined(KALVET_PLATFORM_MAC)
// Supplied by the macOS half: the whole text of `key` read as UTF-8 (autoreleased), or `defaultValue`
// when the table lacks it.
CFStringRef stringForKey(CFStringRef key, CFStringRef defaultValue);
#endif
