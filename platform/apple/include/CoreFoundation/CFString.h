// Core Foundation stand-in: strings. A CFStringRef is an NSString, a CFMutableStringRef an
// NSMutableString. The encodings known are UTF-8 and Mac Roman, converted by GNUstep.
#pragma once

#include <CoreFoundation/CFBase.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef const struct __CFString* CFStringRef;
typedef struct __CFString* CFMutableStringRef;
typedef uint32_t CFStringEncoding;

enum {
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingUTF8 = 0x08000100,
};

typedef CFOptionFlags CFStringCompareFlags;
enum {
    kCFCompareCaseInsensitive = 1,
    kCFCompareNonliteral = 16,
    kCFCompareNumerically = 64,
};

typedef enum {
    kCFStringNormalizationFormD = 0,
    kCFStringNormalizationFormKD = 1,
    kCFStringNormalizationFormC = 2,
    kCFStringNormalizationFormKC = 3,
} CFStringNormalizationForm;

// CFSTR("text"): an immutable string for a literal, made once per distinct text and kept for the life of
// the process, so equal literals give the same object. The bytes are read as UTF-8 (null if invalid).
#define CFSTR(cStr) __CFStringMakeConstantString("" cStr "")
CFStringRef __CFStringMakeConstantString(const char* cStr);

// Strict decoding: bytes that are not valid in `encoding` (or an unknown encoding) give null. A UTF-8
// byte order mark at the start is dropped (GNUstep's decoder drops it).
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* cStr, CFStringEncoding encoding);
CFStringRef CFStringCreateWithBytes(CFAllocatorRef allocator, const UInt8* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
CFStringRef CFStringCreateCopy(CFAllocatorRef allocator, CFStringRef string);
// `maxLength` is ignored: the copy grows as needed.
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef allocator, CFIndex maxLength, CFStringRef string);

CFIndex CFStringGetLength(CFStringRef string);
UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index);
// Bytes that `length` UTF-16 units need at most in `encoding`; kCFNotFound for an unknown encoding.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);

// The whole string and a NUL into `buffer`, or false with `buffer` untouched when it does not fit or a
// character has no form in `encoding`.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
// Converts the characters of `range` one at a time while they fit into `buffer` (`maxBufLen` bytes;
// a null `buffer` only measures) and returns how many UTF-16 units were converted; `usedBufLen` gets
// the bytes. A character without a form in `encoding` becomes `lossByte`, or ends the conversion when
// `lossByte` is 0. A surrogate pair is one character. No byte order mark is written:
// `isExternalRepresentation` matters only for UTF-16 and UTF-32, which the stand-in does not convert.
CFIndex CFStringGetBytes(CFStringRef string, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                         Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen,
                         CFIndex* usedBufLen);

// Literal comparison of UTF-16 units unless kCFCompareNonliteral is given; kCFCompareCaseInsensitive
// and kCFCompareNumerically as on macOS.
CFComparisonResult CFStringCompare(CFStringRef first, CFStringRef second, CFStringCompareFlags options);
// Replaces the text of `string` by its Unicode normalisation form `form`.
void CFStringNormalize(CFMutableStringRef string, CFStringNormalizationForm form);

#ifdef __cplusplus
}
#endif
