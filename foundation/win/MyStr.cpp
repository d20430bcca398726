// MyStr in the Windows build: the text is a zero-terminated UTF-16 array, and every conversion is
// Win32's (MultiByteToWideChar, WideCharToMultiByte).
#include "foundation/MyStr.h"
#include "foundation/MyAlloc.h"
#include "foundation/Paths.h"
#include "foundation/TextToHold.h"

#include <windows.h>

#include <limits.h>
#include <string.h>
#include <wchar.h>

namespace {

// A new UTF-16 copy of the UTF-8 `text` (myalloc), or null when `text` is not strictly valid UTF-8
// (overlong forms, surrogates and truncated sequences included) or no memory is left.
wchar_t* copyOfUTF8(const char* text) {
    size_t length = strlen(text);
    if (length > INT_MAX)
        return nullptr;
    int bytes = static_cast<int>(length);
    int units = bytes == 0 ? 0 : MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, bytes, nullptr, 0);
    if (bytes > 0 && units == 0)
        return nullptr;
    wchar_t* copy = static_cast<wchar_t*>(myalloc(static_cast<size_t>(units) + 1, sizeof(wchar_t)));
    if (copy != nullptr && units > 0)
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, bytes, copy, units);
    return copy;
}

// The code page of a getString encoding code; false for a code the build does not know.
bool codePageOf(ASUns32 encoding, UINT* codePage) {
    if (encoding == kHostEncoding)
        *codePage = CP_ACP;
    else if (encoding == kUTF8Encoding)
        *codePage = CP_UTF8;
    else
        return false;
    return true;
}

// In the ANSI code page a character it lacks becomes '?', not a look-alike ("ā" would become "a"), so
// a byte path with such a character cannot name some other file: '?' is never part of a file name.
DWORD conversionFlags(UINT codePage) {
    return codePage == CP_ACP && GetACP() != CP_UTF8 ? WC_NO_BEST_FIT_CHARS : 0;
}

} // namespace

MyStr::MyStr(const char* text, bool translate) {
    if (text == nullptr)
        return;
    TextToHold hold(text, translate);
    mText = copyOfUTF8(hold.text());
}

// The converted text is measured first and written only when it fits with its NUL; a text that would
// fill `size` exactly is refused like a longer one, because a cut text could be another file's path.
void MyStr::getString(char* buffer, size_t size, ASUns32 encoding) const {
    if (mText == nullptr || buffer == nullptr || size == 0)
        return;
    UINT codePage = CP_ACP;
    bool known = codePageOf(encoding, &codePage);
    DWORD flags = conversionFlags(codePage);
    int bytes = known ? WideCharToMultiByte(codePage, flags, mText, -1, nullptr, 0, nullptr, nullptr) : 0;
    if (bytes <= 0 || static_cast<size_t>(bytes) > size) {
        buffer[0] = '\0';
        return;
    }
    WideCharToMultiByte(codePage, flags, mText, -1, buffer, bytes, nullptr, nullptr);
}

void MyStr::getPath(char* buffer, size_t size) const {
    getString(buffer, size, kUTF8Encoding);
}

wchar_t* MyStr::copyUTF16() const {
    if (mText == nullptr)
        return nullptr;
    size_t units = wcslen(mText) + 1;
    wchar_t* copy = static_cast<wchar_t*>(myalloc(units, sizeof(wchar_t)));
    if (copy != nullptr)
        memcpy(copy, mText, units * sizeof(wchar_t));
    return copy;
}

void MyStr::reset() {
    myfree(mText);
    mText = nullptr;
}
