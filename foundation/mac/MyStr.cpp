// MyStr in the macOS build: the text is an immutable Core Foundation string, and every conversion is
// Core Foundation's.
#include "foundation/MyStr.h"
#include "foundation/Paths.h"
#include "foundation/TextToHold.h"

#include <string.h>

namespace {

// Writes `string` in `encoding` and a NUL into `buffer` of `size` bytes, or the empty string when it
// does not fit: also when it would fill `size` exactly and leave no room for the NUL, because a cut
// text could be another menu title or another file's path. A character that `encoding` lacks becomes
// '?', as it does in the Windows build.
void writeText(CFStringRef string, char* buffer, size_t size, CFStringEncoding encoding) {
    CFRange all = CFRangeMake(0, CFStringGetLength(string));
    CFIndex used = 0;
    CFIndex converted = CFStringGetBytes(string, all, encoding, '?', false, nullptr, 0, &used);
    if (converted != all.length || static_cast<size_t>(used) >= size) {
        buffer[0] = '\0';
        return;
    }
    CFStringGetBytes(string, all, encoding, '?', false, reinterpret_cast<UInt8*>(buffer), used, &used);
    buffer[used] = '\0';
}

// A path starting with '/': its composed form (NFC) as UTF-8.
void writeComposedPath(CFStringRef path, char* buffer, size_t size) {
    CFMutableStringRef composed = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, path);
    if (composed == nullptr) {
        buffer[0] = '\0';
        return;
    }
    CFStringNormalize(composed, kCFStringNormalizationFormC);
    writeText(composed, buffer, size, kCFStringEncodingUTF8);
    CFRelease(composed);
}

// A classic colon path: the POSIX path of the same file, or the empty string when there is none or
// it does not fit.
void writeClassicPath(CFStringRef path, char* buffer, size_t size) {
    char posix[kPathSize];
    CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLHFSPathStyle, false);
    bool converted = url != nullptr &&
                     CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(posix), kPathSize);
    if (url != nullptr)
        CFRelease(url);
    if (converted && strlen(posix) < size)
        memcpy(buffer, posix, strlen(posix) + 1);
    else
        buffer[0] = '\0';
}

} // namespace

MyStr::MyStr(const char* text, bool translate) : mText(CreateCFString(text, translate)) {}

void MyStr::getString(char* buffer, size_t size, ASUns32 encoding) const {
    if (mText == nullptr || buffer == nullptr || size == 0)
        return;
    writeText(mText, buffer, size, encoding);
}

void MyStr::getPath(char* buffer, size_t size) const {
    if (mText == nullptr || buffer == nullptr || size == 0 || CFStringGetLength(mText) == 0)
        return;
    if (CFStringGetCharacterAtIndex(mText, 0) == '/')
        writeComposedPath(mText, buffer, size);
    else
        writeClassicPath(mText, buffer, size);
}

void MyStr::normalize() {
    if (mText == nullptr)
        return;
    CFMutableStringRef composed = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, mText);
    if (composed != nullptr)
        CFStringNormalize(composed, kCFStringNormalizationFormC);
    CFStringRef copy = composed == nullptr ? nullptr : CFStringCreateCopy(kCFAllocatorDefault, composed);
    if (composed != nullptr)
        CFRelease(composed);
    CFRelease(mText);
    mText = copy;
}

CFStringRef MyStr::cfString() const {
    return mText;
}

void MyStr::reset() {
    if (mText != nullptr)
        CFRelease(mText);
    mText = nullptr;
}

CFStringRef CreateCFString(const char* text, bool translate) {
    if (text == nullptr)
        return nullptr;
    TextToHold hold(text, translate);
    return CFStringCreateWithCString(kCFAllocatorDefault, hold.text(), kCFStringEncodingUTF8);
}

CFStringRef stringWithCString(const char* text) {
    // Core Foundation takes a null text's length, and crashes: a null text is answered here.
    if (text == nullptr)
        return nullptr;
    CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
    return string == nullptr ? nullptr : static_cast<CFStringRef>(CFAutorelease(string));
}

bool stringsAreEqual(CFStringRef string, CFArrayRef strings) {
    CFIndex count = strings == nullptr ? 0 : CFArrayGetCount(strings);
    for (CFIndex i = 0; i < count; ++i) {
        CFStringRef item = static_cast<CFStringRef>(CFArrayGetValueAtIndex(strings, i));
        if (item == string)
            return true;
        if (item != nullptr && string != nullptr && CFStringCompare(string, item, 0) == kCFCompareEqualTo)
            return true;
    }
    return false;
}
