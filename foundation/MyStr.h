// MyStr, the plug-in's text value: holds one text as Unicode (a Core Foundation string on macOS, a
// UTF-16 array on Windows) and hands it out in the encoding a platform or host call needs. Made from
// a UTF-8 key with the translate flag, it holds the key's localised text.
// Each platform half supplies the members that touch the held text and the build's own helpers
// below (foundation/win/MyStr.cpp, foundation/mac/MyStr.cpp); MyStr.cpp holds what both share.
#pragma once

#include "sdk/ASTypes.h"

#include <stddef.h>

#if defined(KALVET_PLATFORM_MAC)
#include <CoreFoundation/CoreFoundation.h>
#endif

// Encodings of MyStr::getString; the numbering differs between the builds.
#if defined(KALVET_PLATFORM_WIN)
constexpr ASUns32 kHostEncoding = 1; // the system's ANSI code page
constexpr ASUns32 kUTF8Encoding = 2;
#else
constexpr ASUns32 kHostEncoding = 0;          // Mac Roman
constexpr ASUns32 kUTF8Encoding = 0x08000100; // Core Foundation's UTF-8
#endif

class MyStr {
  public:
    // `text` is UTF-8. With `translate`, a text shorter than 250 bytes is replaced by its localised
    // text (translateString, through gTextTranslator). Null and invalid UTF-8 give no text; "" gives an empty
    // text.
    MyStr(const char* text, bool translate);
    ~MyStr();
    MyStr(const MyStr&) = delete;
    MyStr& operator=(const MyStr&) = delete;

    bool hasText() const;
    // The text in `encoding`, NUL-terminated, into `buffer` of `size` bytes. No text: `buffer` is left
    // untouched. A converted text that does not fit is not written (the buffer then holds "").
    void getString(char* buffer, size_t size, ASUns32 encoding) const;
    // The text as a UTF-8 file-system path into `buffer` of `size` bytes (kPathSize for the plug-in's
    // paths); a path that does not fit is not written (the buffer then holds "").
    void getPath(char* buffer, size_t size) const;
#if defined(KALVET_PLATFORM_WIN)
    // A new zero-terminated UTF-16 copy (myalloc; release with myfree), or null without text.
    wchar_t* copyUTF16() const;
#else
    // Replaces the text by its Unicode composed form (NFC).
    void normalize();
    // The string held, or null; owned by this object.
    CFStringRef cfString() const;
#endif
    // Releases the text; the object then holds none.
    void reset();

  private:
#if defined(KALVET_PLATFORM_WIN)
    wchar_t* mText = nullptr;
#else
    CFStringRef mText = nullptr;
#endif
};

// Appends the UTF-8 ellipsis (E2 80 A6) to `text` in its buffer of `size` bytes; where there is no room
// for it, whole characters at the end of `text` give way to it.
void addEllipsisToString(char* text, size_t size);
// `length` shortened so that the first `length` bytes of the UTF-8 `text` do not end inside a
// character: a character cut in two would make the whole text invalid. Only those bytes are read, so a
// text a bounded formatter has already cut can be mended. Text that is invalid anyway is left as it is:
// at most the bytes of one character are dropped.
size_t wholeCharactersLength(const char* text, size_t length);

#if defined(KALVET_PLATFORM_MAC)
// The string MyStr(text, translate) holds (a new reference, released by the caller), or null.
CFStringRef CreateCFString(const char* text, bool translate);
// A string of the UTF-8 `text`, autoreleased; null for a null or invalid text.
CFStringRef stringWithCString(const char* text);
// True when `string` is the same object as, or equal to, a string of `strings` (null equals only null).
bool stringsAreEqual(CFStringRef string, CFArrayRef strings);
#endif
