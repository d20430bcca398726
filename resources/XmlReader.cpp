// The element reader: each lookup searches the whole text again for '<tag>' and then for the first
// '</tag>' after it, names compared without ASCII case. Nothing is parsed or checked.
#include "XmlReader.h"
#include "foundation/MyAlloc.h"

#include <stdio.h>
#include <string.h>

namespace {

// The first place in `text` where `pattern` occurs, ASCII letters compared without case and every
// other byte exactly; null when there is none. Both are NUL-terminated; `pattern` is never empty.
const char* findIgnoringCase(const char* text, const char* pattern) {
#if defined(KALVET_PLATFORM_WIN)
    // The C runtime has no case-insensitive substring search, so every position from the start is
    // compared with a bounded case-insensitive comparison.
    size_t textLength = strlen(text);
    size_t patternLength = strlen(pattern);
    if (patternLength > textLength)
        return nullptr;
    for (size_t at = 0; at <= textLength - patternLength; ++at)
        if (_strnicmp(text + at, pattern, patternLength) == 0)
            return text + at;
    return nullptr;
#else
    return strcasestr(text, pattern);
#endif
}

// Names longer than this are refused, so that a start tag always fits its 256-byte field.
const size_t kLongestTag = 64;
// getXMLString hands out at most this many bytes of text (its caller's array holds one more).
const size_t kLongestText = 250;

// The text between `startTag` and the first `endTag` after it: its first byte and its length.
// False when either tag is missing.
bool findElement(const char* buffer, const char* startTag, const char* endTag, const char** text,
                 size_t* length) {
    const char* start = findIgnoringCase(buffer, startTag);
    if (start == nullptr)
        return false;
    const char* afterStart = start + strlen(startTag);
    const char* end = findIgnoringCase(afterStart, endTag);
    if (end == nullptr)
        return false;
    *text = afterStart;
    *length = static_cast<size_t>(end - afterStart);
    return true;
}

bool isUsableTag(const char* buffer, const char* tag) {
    return buffer != nullptr && tag != nullptr && tag[0] != '\0' && strlen(tag) <= kLongestTag;
}

} // namespace

int getXMLString(const char* buffer, const char* tag, char* out, size_t size) {
    if (!isUsableTag(buffer, tag) || out == nullptr || size == 0)
        return 0;
    char startTag[256] = {0};
    char endTag[256] = {0};
    snprintf(startTag, sizeof startTag, "<%s>", tag);
    snprintf(endTag, sizeof endTag, "</%s>", tag);

    const char* text = nullptr;
    size_t length = 0;
    if (!findElement(buffer, startTag, endTag, &text, &length))
        return 0;
    if (length > kLongestText)
        length = kLongestText;
    if (length > size - 1)
        length = size - 1;
    memcpy(out, text, length);
    out[length] = '\0';
    return static_cast<int>(length);
}

#if defined(KALVET_PLATFORM_MAC)
char* getXMLData(const char* buffer, const char* tag) {
    if (!isUsableTag(buffer, tag))
        return nullptr;
    char startTag[256] = {0};
    snprintf(startTag, sizeof startTag, "<%s>", tag);

    // The end tag names only the first word of `tag`, so that a tag written with attribute text is
    // closed by its plain end tag. Its field holds a name of at most 60 bytes; a longer name is
    // refused rather than cut, because a cut end tag lacks its '>' or names another element, and the
    // search would then end the text at some other element's end tag without anyone noticing.
    char endTag[64] = {0};
    size_t nameLength = strcspn(tag, " ");
    if (nameLength + strlen("</>") >= sizeof endTag)
        return nullptr;
    snprintf(endTag, sizeof endTag, "</%.*s>", static_cast<int>(nameLength), tag);

    const char* text = nullptr;
    size_t length = 0;
    if (!findElement(buffer, startTag, endTag, &text, &length))
        return nullptr;
    char* data = static_cast<char*>(myalloc(length + 2, 1));
    if (data != nullptr)
        memcpy(data, text, length);
    return data;
}
#endif
