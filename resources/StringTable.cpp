// The string tables: the resource chosen by language, the one table kept in memory, and the lookups
// that show a key's text, or the key itself when the table lacks it.
#include "StringTable.h"
#include "XmlReader.h"
#include "foundation/MyAlloc.h"
#include "foundation/PluginGlobals.h"
#include "foundation/TextToHold.h"

#include <stdio.h>
#include <string.h>

namespace {

// The table text from setupMyStrings (a block from myalloc), kept until the plug-in is unloaded.
char* gStringTable = nullptr;

namespace {
// Offers translateString to MyStr (foundation, the layer below, which cannot call up) when the library
// is loaded, and gives the table back when it is unloaded, as gPrefs gives back its text.
struct StringTableLifetime {
    StringTableLifetime() { gTextTranslator = translateString; }
    ~StringTableLifetime() {
        gTextTranslator = nullptr;
        myfree(gStringTable);
        gStringTable = nullptr;
    }
} gStringTableLifetime;
} // namespace

// The bytes a looked-up text may have; getString's caller holds one more for the NUL.
const size_t kLookedUpSize = 251;

// The UTF-8 ellipsis '…', kept outside the key of a menu title such as "aboutMenu…".
const char kEllipsis[] = "\xE2\x80\xA6";
const size_t kEllipsisLength = sizeof kEllipsis - 1;

// The suffix of the language's own table; null for a language that has none and reads English.
const char* languageSuffix(ASInt16 language) {
    switch (language) {
    case 3:
        return "_D";
    case 1:
        return "_F";
    case 5:
        return "_N";
    default:
        return nullptr;
    }
}

bool endsWith(const char* text, size_t length, const char* tail, size_t tailLength) {
    return length >= tailLength && memcmp(text + length - tailLength, tail, tailLength) == 0;
}

// A single-byte mark kept outside the key: ':' in both builds; the Windows build's texts may also
// end in '?'.
bool isDisplayMark(char byte) {
#if defined(KALVET_PLATFORM_WIN)
    return byte == ':' || byte == '?';
#else
    return byte == ':';
#endif
}

// Looks `text` up with its last `markLength` bytes cut off in place, then puts the mark back after
// the looked-up text in `out`.
void translateWithout(char* text, size_t markLength, char* out, size_t size) {
    size_t length = strlen(text);
    char mark[4] = {0};
    memcpy(mark, text + length - markLength, markLength);
    text[length - markLength] = '\0';
    getString(text, out, size);
    const size_t outLength = strlen(out);
    if (outLength + markLength < size)
        memcpy(out + outLength, mark, markLength + 1);
}

} // namespace

const char* loadedStringTable() {
    return gStringTable;
}

// A resource without suffix stands for every language; then the language's own table; English last.
char* getResourceData(const char* name, const char* type, ASInt16 language) {
    char* data = getResourceData(name, nullptr, type);
    const char* suffix = languageSuffix(language);
    if (data == nullptr && suffix != nullptr)
        data = getResourceData(name, suffix, type);
    if (data == nullptr)
        data = getResourceData(name, "_E", type);
    return data;
}

int setupMyStrings() {
    myfree(gStringTable);
    gStringTable = getResourceData("MyStrings", "xml", gLanguage);
    return gStringTable != nullptr ? 0 : -1;
}

// The key stands in for a missing text; it is cut like a text, so that it never overflows `out`.
void getString(const char* key, char* out, size_t size) {
    if (out == nullptr || size == 0)
        return;
    if (key == nullptr)
        key = "";
    if (gStringTable != nullptr && getXMLString(gStringTable, key, out, size) > 0)
        return;
    snprintf(out, size < kLookedUpSize ? size : kLookedUpSize, "%s", key);
}

void translateString(char* text, char* out, size_t size) {
    size_t length = strlen(text);
    if (length > kEllipsisLength && endsWith(text, length, kEllipsis, kEllipsisLength))
        translateWithout(text, kEllipsisLength, out, size);
    else if (length >= 1 && isDisplayMark(text[length - 1]))
        translateWithout(text, 1, out, size);
    else
        getString(text, out, size);
}
