// The plug-in's settings file: sections of key=value lines, read whole into memory at start-up and
// kept there as one text. Lookups search the text; changes edit it in place; save writes it back.
//
// In memory the text begins with a CR and every line ends with exactly one CR. On disk the leading
// line ends are dropped, each line end is CR (macOS build) or CR LF (Windows build), and every section
// header but the first has an empty line before it. Names, keys and values are bytes compared with case.
#pragma once

#include "foundation/Paths.h"

#include <stddef.h>

class CMySettings {
  public:
    CMySettings() = default;
    // Frees the text; does not save.
    ~CMySettings();
    CMySettings(const CMySettings&) = delete;
    CMySettings& operator=(const CMySettings&) = delete;

    // Builds the path "<application data>/Brenholt/Kalvet.ini", making the maker's folder when it is
    // missing, and loads from it. Result as setupWithPath (-1 when the path cannot be built).
    int setupWithinAppSupport();
    // Loads from `path` (its extension made ".ini"): the file, else, when there is no file at all,
    // the default resource "Prefs" of type "ini", else an empty text. 0; -108 when no buffer could be
    // had; -1 when the file is there but cannot be opened or read, or when `path` is null or empty or
    // does not fit into kPathSize bytes with its ".ini" (refused, not cut; the path is then empty).
    // After a failed load the store works in memory (without text at first: every getter gives its
    // default) but never writes over the file it could not read: save fails.
    int setupWithPath(const char* path);

    // Copies the value into `buffer` of `size` bytes; the number of bytes copied, or -1 without text,
    // section or key, or for a null buffer or a size of 0. A value longer than size - 1 bytes is cut to
    // fit, at the start of a UTF-8 character, and always NUL-terminated.
    int getString(const char* section, const char* key, char* buffer, size_t size) const;
    // `defaultValue` when getString gives less than 1, else the value's leading decimal integer.
    int getInt32(const char* section, const char* key, int defaultValue) const;
    // getInt32 with -1: negative gives `defaultValue`, 0 false, anything else true.
    bool getBool(const char* section, const char* key, bool defaultValue) const;
    // Stores the entry as the first of its section (the section is appended when missing). Does not
    // save. 0, or -1 when the buffer cannot grow or the entry is too long: section, key and value
    // together may have at most 505 bytes, so that with a new header they fit the 512 bytes of
    // headroom kept for every set. A longer entry is refused whole and the text is left as it was.
    int set(const char* section, const char* key, const char* value);
    // Stores 1 when the value is missing or below 1, else 0; saves when `save` is 1 and the value was
    // stored. The value the store now holds: the new one, or, when it could not be stored, the old one
    // as getBool with the default false reads it.
    int toggleBool(const char* section, const char* key, int save);
    // Removes the key's line from the section, if both exist.
    void remove(const char* section, const char* key);
    // Writes the file (writeWholeFile: through a new file renamed over it wherever possible). 0, or -1
    // when it could not be written or the store did not load its file: the "writePrefsErr" box was
    // shown with the path, and the file is as it was.
    int save();

    const char* path() const { return mPath; }
    // The text in memory and its length, for tests.
    const char* text() const { return mText; }
    size_t length() const { return mLength; }

  private:
    char mPath[kPathSize] = {0};
    char* mText = nullptr;
    size_t mLength = 0;
    size_t mCapacity = 0;
    // True when the text came from the file, or there was no file: only then may save write there.
    bool mLoaded = false;
};

// The plug-in's one settings store.
extern CMySettings gPrefs;
