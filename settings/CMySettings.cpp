// The settings text in memory: loading and normalising it, finding sections and entries by searching
// it, and editing it in place. Saving is in CMySettingsSave.cpp, the file's place in
// CMySettingsLocation.cpp.
//
// The text begins with a CR and every line ends with one CR. A section header is CR '[' name ']', an
// entry CR key '=' value; everything else is left in place and ignored. The buffer is the store's
// own (calloc, realloc, free); only the default resource comes from myalloc.
#include "settings/CMySettings.h"

#include "foundation/Files.h"
#include "foundation/MyAlloc.h"
#include "foundation/MyStr.h"
#include "foundation/Paths.h"
#include "foundation/PluginGlobals.h"
#include "resources/StringTable.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
// Room a text gets beyond its bytes when it is loaded, and the step in which set grows it.
constexpr size_t kGrowth = 8192;
// Room kept free for one set: the longest entry, with a new section header and the NUL, fits in it.
constexpr size_t kHeadroom = 512;
// What set adds besides the names and the value at most: CR '[' ']' CR '=' CR.
constexpr size_t kEntryFraming = 6;
// Value buffer of getInt32: the size the plug-in's callers of getString pass.
constexpr size_t kValueSize = 256;
constexpr size_t kNone = SIZE_MAX;

// Where the line that begins at `from` ends: its CR, or `length` for a last line without one.
size_t lineEnd(const char* text, size_t length, size_t from) {
    const void* cr = memchr(text + from, CR, length - from);
    return cr == nullptr ? length : size_t(static_cast<const char*>(cr) - text);
}

// The first CR at or after `from` and before `to` that is followed by `open`, `name` and `close`
// (`open` and `close` 0 for none), or kNone.
size_t findAfterCR(const char* text, size_t length, size_t from, size_t to, char open, const char* name,
                   char close) {
    size_t nameLength = strlen(name);
    size_t needed = 1 + (open != 0 ? 1 : 0) + nameLength + (close != 0 ? 1 : 0);
    for (size_t at = lineEnd(text, length, from); at < to; at = lineEnd(text, length, at + 1)) {
        if (length - at < needed)
            return kNone; // every later CR has even fewer bytes after it
        const char* p = text + at + 1;
        if (open != 0 && *p++ != open)
            continue;
        if (memcmp(p, name, nameLength) == 0 && (close == 0 || p[nameLength] == close))
            return at;
    }
    return kNone;
}

// The range of `section`: from its '[' to the '[' of the next header, or the end of the text.
bool findSection(const char* text, size_t length, const char* section, size_t* start, size_t* end) {
    if (text == nullptr || section == nullptr)
        return false;
    size_t at = findAfterCR(text, length, 0, length, '[', section, ']');
    if (at == kNone)
        return false;
    *start = at + 1;
    size_t next = findAfterCR(text, length, *start, length, '[', "", 0);
    *end = next == kNone ? length : next + 1;
    return true;
}

// The CR in front of the line of `key` in `section`, or kNone. A line counts only when it begins
// inside the section: the search starts at the section's '[' and stops before the CR in front of the
// next header.
size_t findEntry(const char* text, size_t length, const char* section, const char* key) {
    size_t start = 0;
    size_t end = 0;
    if (key == nullptr || !findSection(text, length, section, &start, &end))
        return kNone;
    return findAfterCR(text, length, start, end - 1, 0, key, '=');
}

// Removes the line that begins at `from`, with its CR; the rest of the text moves down over it.
void removeLine(char* text, size_t* length, size_t from) {
    size_t to = lineEnd(text, *length, from);
    to = to < *length ? to + 1 : *length;
    memmove(text + from, text + to, *length - to + 1);
    *length -= to - from;
}

// Opens a gap at `at` and fills it with `parts` joined in order. The caller has made room.
template <size_t N> void insertParts(char* text, size_t* length, size_t at, const char* const (&parts)[N]) {
    size_t count = 0;
    for (const char* part : parts)
        count += strlen(part);
    memmove(text + at + count, text + at, *length - at + 1);
    for (const char* part : parts) {
        size_t partLength = strlen(part);
        memcpy(text + at, part, partLength);
        at += partLength;
    }
    *length += count;
}

// Replaces every run of CR and LF bytes by one CR and ends the text with a CR, in place; the text
// ends at its first NUL. The buffer has room for one byte more than `length` and a NUL. The new length.
size_t normalise(char* text, size_t length) {
    size_t out = 0;
    for (size_t in = 0; in < length && text[in] != '\0'; in++) {
        char c = text[in];
        if (c == CR || c == LF) {
            if (out > 0 && text[out - 1] == CR)
                continue;
            c = CR;
        }
        text[out++] = c;
    }
    if (out == 0 || text[out - 1] != CR)
        text[out++] = CR;
    text[out] = '\0';
    return out;
}

// The whole of `file` into a new buffer after a leading CR, with more than kGrowth bytes to spare
// behind it. The file's size is not asked for: a read up to its end is what counts. False when the
// buffer cannot be had; `*readFailed` when the file could not be read.
bool readWithLeadingCR(FILE* file, char** text, size_t* length, size_t* capacity, bool* readFailed) {
    constexpr size_t kLeastRead = 4096;
    size_t size = 2 * kGrowth;
    size_t used = 1;
    char* buffer = static_cast<char*>(calloc(size, 1));
    if (buffer == nullptr)
        return false;
    buffer[0] = CR;
    for (;;) {
        if (size - used - kGrowth - 1 < kLeastRead) {
            char* grown = size <= SIZE_MAX / 2 ? static_cast<char*>(realloc(buffer, size * 2)) : nullptr;
            if (grown == nullptr) {
                free(buffer);
                return false;
            }
            buffer = grown;
            size *= 2;
        }
        size_t got = fread(buffer + used, 1, size - used - kGrowth - 1, file);
        used += got;
        if (got == 0)
            break;
    }
    *readFailed = ferror(file) != 0;
    *text = buffer;
    *length = used;
    *capacity = size;
    return true;
}

// The leading decimal integer of `text`: white space, an optional sign, digits; 0 without digits.
// Values beyond the range of int are held at its ends.
int leadingInteger(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        text++;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        text++;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        if (value <= INT_MAX)
            value = value * 10 + (*text - '0');
    }
    if (negative)
        return value > -static_cast<long long>(INT_MIN) ? INT_MIN : int(-value);
    return value > INT_MAX ? INT_MAX : int(value);
}

} // namespace

// The plug-in's one settings store, empty until start-up loads it (setupWithinAppSupport).
CMySettings gPrefs;

CMySettings::~CMySettings() {
    free(mText);
}

int CMySettings::setupWithPath(const char* path) {
    free(mText);
    mText = nullptr;
    mLength = 0;
    mCapacity = 0;
    mLoaded = false;

    // A path that is missing, or would not fit with its ".ini", is refused rather than cut: cut, it
    // would name another file. The store then holds what a missing file gives, and save fails.
    bool havePath = path != nullptr && path[0] != '\0' && strlen(path) < kPathSize;
    mPath[0] = '\0';
    if (havePath) {
        memcpy(mPath, path, strlen(path) + 1);
        if (!pathEndsWith(mPath, ".ini") && !replaceExtension(mPath, sizeof mPath, ".ini")) {
            mPath[0] = '\0';
            havePath = false;
        }
    }
    if (havePath)
        resolveAlias(mPath);

    FILE* file = havePath ? fopen2(mPath, "rb") : nullptr;
    if (file != nullptr) {
        bool readFailed = false;
        bool haveBuffer = readWithLeadingCR(file, &mText, &mLength, &mCapacity, &readFailed);
        fclose(file);
        if (!haveBuffer)
            return -108;
        if (!readFailed) {
            mLength = normalise(mText, mLength);
            mLoaded = true;
            return 0;
        }
        // Opened but not read (a folder, a failing disk): the user's file is there, but its settings
        // are not known, so the store must never write over it.
        free(mText);
        mText = nullptr;
        mLength = 0;
        mCapacity = 0;
        return -1;
    }
    // Only a file that is not there at all gives the defaults: one that is there but cannot be opened
    // (its permissions, another program holding it) is the user's, and is kept as it is.
    if (havePath && fileExists(mPath))
        return -1;

    char* defaults = getResourceData("Prefs", "ini", gLanguage);
    size_t defaultsLength = defaults != nullptr ? strlen(defaults) : 0;
    mText = static_cast<char*>(calloc(defaultsLength + kGrowth, 1));
    if (mText != nullptr) {
        mCapacity = defaultsLength + kGrowth;
        mLength = defaultsLength;
        if (defaultsLength > 0)
            memcpy(mText, defaults, defaultsLength + 1);
    }
    myfree(defaults);
    if (mText == nullptr)
        return -108;
    mLoaded = havePath;
    return havePath ? 0 : -1;
}

int CMySettings::getString(const char* section, const char* key, char* buffer, size_t size) const {
    size_t entry = findEntry(mText, mLength, section, key);
    if (entry == kNone || buffer == nullptr || size == 0)
        return -1;
    size_t value = entry + 1 + strlen(key) + 1;
    size_t length = lineEnd(mText, mLength, value) - value;
    // A value longer than the buffer is cut to fit, at a character's start.
    size_t copied = length <= size - 1 ? length : wholeCharactersLength(mText + value, size - 1);
    memcpy(buffer, mText + value, copied);
    buffer[copied] = '\0';
    return int(copied);
}

int CMySettings::getInt32(const char* section, const char* key, int defaultValue) const {
    char value[kValueSize];
    if (getString(section, key, value, sizeof value) < 1)
        return defaultValue;
    return leadingInteger(value);
}

bool CMySettings::getBool(const char* section, const char* key, bool defaultValue) const {
    int value = getInt32(section, key, -1);
    if (value < 0)
        return defaultValue;
    return value != 0;
}

void CMySettings::remove(const char* section, const char* key) {
    size_t entry = findEntry(mText, mLength, section, key);
    if (entry != kNone)
        removeLine(mText, &mLength, entry + 1);
}

int CMySettings::set(const char* section, const char* key, const char* value) {
    if (section == nullptr || key == nullptr || value == nullptr)
        return -1;
    // An entry that would not fit into the headroom is refused whole: cut, it would store another
    // value, or another key.
    if (strlen(section) + strlen(key) + strlen(value) + kEntryFraming >= kHeadroom)
        return -1;
    if (mLength + kHeadroom > mCapacity) {
        char* grown = static_cast<char*>(realloc(mText, mCapacity + kGrowth));
        if (grown == nullptr)
            return -1;
        memset(grown + mCapacity, 0, kGrowth);
        mText = grown;
        mCapacity += kGrowth;
    }

    size_t start = 0;
    size_t end = 0;
    if (!findSection(mText, mLength, section, &start, &end)) {
        insertParts(mText, &mLength, mLength, {"\r[", section, "]\r", key, "=", value, "\r"});
        return 0;
    }
    remove(section, key);
    size_t header = lineEnd(mText, mLength, start);
    if (header < mLength)
        insertParts(mText, &mLength, header + 1, {key, "=", value, "\r"});
    else // a header on the last line without its CR, which only a default text can hold
        insertParts(mText, &mLength, mLength, {"\r", key, "=", value, "\r"});
    return 0;
}

int CMySettings::toggleBool(const char* section, const char* key, int save) {
    int newValue = getInt32(section, key, -1) < 1 ? 1 : 0;
    char text[16];
    snprintf(text, sizeof text, "%d", newValue);
    // A value that was not stored is not saved either: the text in memory is what a save writes.
    if (set(section, key, text) != 0)
        return 1 - newValue;
    if (save == 1)
        this->save();
    return newValue;
}
