// Strings of the Core Foundation stand-in: NSStrings of GNUstep Foundation, which does the UTF-8
// conversions and every normalisation. Mac Roman is written as a Mac writes it: the text is put into
// its composed form first (e and U+0301 become é, 0x8E), and then converted with ICU's table of the
// encoding ("macintosh", Apple's own mapping, with its fallbacks): so the characters only Apple's
// table has (the Apple logo U+F8FF at 0xF0) and those it takes as another (the ohm sign U+2126 as the
// omega at 0xBD) come out as on a Mac, where iconv's and GNUstep's tables lack them.
#import <Foundation/Foundation.h>

#include "CFInternal.h"

#include <CoreFoundation/CFString.h>

#include <unicode/ucnv.h>

#include <mutex>
#include <string.h>
#include <vector>

static NSStringEncoding nsEncoding(CFStringEncoding encoding) {
    switch (encoding) {
    case kCFStringEncodingMacRoman:
        return NSMacOSRomanStringEncoding;
    case kCFStringEncodingUTF8:
        return NSUTF8StringEncoding;
    default:
        return (NSStringEncoding)0;
    }
}

CFStringRef __CFStringMakeConstantString(const char* cStr) {
    static std::mutex lock;
    static NSMutableDictionary* made = nil; // each distinct text once, kept for good
    CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, cStr, kCFStringEncodingUTF8);
    if (string == NULL)
        return NULL;
    std::lock_guard<std::mutex> hold(lock);
    if (made == nil)
        made = [[NSMutableDictionary alloc] init];
    NSString* known = [made objectForKey:(NSString*)string];
    if (known == nil) {
        [made setObject:(NSString*)string forKey:(NSString*)string];
        known = (NSString*)string;
    }
    CFRelease(string);
    return (CFStringRef)known;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* cStr, CFStringEncoding encoding) {
    // As on a Mac, the length of the text is taken first: a null text crashes here, as it does there.
    CFIndex length = (CFIndex)strlen(cStr);
    return CFStringCreateWithBytes(allocator, (const UInt8*)cStr, length, encoding, false);
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean) {
    NSStringEncoding ns = nsEncoding(encoding);
    if (numBytes < 0 || (bytes == NULL && numBytes > 0) || ns == (NSStringEncoding)0)
        return NULL;
    if (numBytes == 0)
        return (CFStringRef)[[NSString alloc] init];
    // GNUstep's decoders are strict: bytes that are not valid in the encoding give nil.
    return (CFStringRef)[[NSString alloc] initWithBytes:bytes length:(NSUInteger)numBytes encoding:ns];
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string) {
    if (string == NULL)
        kalvetCrashOnNull("CFStringCreateCopy");
    return (CFStringRef)[(NSString*)string copy];
}

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef string) {
    if (string == NULL)
        kalvetCrashOnNull("CFStringCreateMutableCopy");
    return (CFMutableStringRef)[(NSString*)string mutableCopy];
}

CFIndex CFStringGetLength(CFStringRef string) {
    if (string == NULL)
        kalvetCrashOnNull("CFStringGetLength");
    return (CFIndex)[(NSString*)string length];
}

UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index) {
    if (index < 0 || index >= CFStringGetLength(string))
        return 0;
    return [(NSString*)string characterAtIndex:(NSUInteger)index];
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
    switch (encoding) {
    case kCFStringEncodingMacRoman:
        return length;
    case kCFStringEncodingUTF8:
        return length * 3; // a surrogate pair: 4 bytes for 2 units
    default:
        return kCFNotFound;
    }
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
    if (string == NULL)
        kalvetCrashOnNull("CFStringGetCString");
    if (buffer == NULL || bufferSize <= 0 || nsEncoding(encoding) == (NSStringEncoding)0)
        return false;
    CFIndex length = CFStringGetLength(string);
    CFIndex used = 0;
    CFIndex converted = CFStringGetBytes(string, CFRangeMake(0, length), encoding, 0, false, NULL, 0, &used);
    if (converted != length || used + 1 > bufferSize)
        return false;
    CFStringGetBytes(string, CFRangeMake(0, length), encoding, 0, false, (UInt8*)buffer, used, &used);
    buffer[used] = '\0';
    return true;
}

// UTF-16 units of the character at `index`: 2 for a surrogate pair that ends before `end`, else 1.
static NSUInteger characterLength(NSString* string, NSUInteger index, NSUInteger end) {
    unichar unit = [string characterAtIndex:index];
    if (unit < 0xD800 || unit > 0xDBFF || index + 1 >= end)
        return 1;
    unichar next = [string characterAtIndex:index + 1];
    return (next >= 0xDC00 && next <= 0xDFFF) ? 2 : 1;
}

// The Mac Roman bytes of `text` (autoreleased), composed first; nil when a character has no form there.
static NSData* macRomanBytes(NSString* text) {
    NSString* composed = [text precomposedStringWithCanonicalMapping];
    NSUInteger length = [composed length];
    std::vector<UChar> units(length + 1);
    [composed getCharacters:(unichar*)units.data() range:NSMakeRange(0, length)];
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("macintosh", &status);
    if (U_FAILURE(status))
        return nil;
    ucnv_setFallback(converter, true);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // One byte per character at most, and a character is at least one unit.
    std::vector<char> bytes(length + 1);
    int32_t written = ucnv_fromUChars(converter, bytes.data(), (int32_t)bytes.size(), units.data(),
                                      (int32_t)length, &status);
    ucnv_close(converter);
    if (U_FAILURE(status))
        return nil;
    return [NSData dataWithBytes:bytes.data() length:(NSUInteger)written];
}

// The bytes of `range` of `string` in `encoding` (autoreleased), or nil when a character has no form there.
static NSData* bytesOf(NSString* string, NSRange range, NSStringEncoding encoding) {
    NSString* text = [string substringWithRange:range];
    if (encoding == NSMacOSRomanStringEncoding)
        return macRomanBytes(text);
    return [text dataUsingEncoding:encoding allowLossyConversion:NO];
}

// Appends `length` bytes at `*used` when a buffer is given and they fit; false when they do not fit.
static bool append(UInt8* buffer, CFIndex maxBufLen, CFIndex* used, const void* bytes, CFIndex length) {
    if (buffer != NULL) {
        if (*used + length > maxBufLen)
            return false;
        memcpy(buffer + *used, bytes, (size_t)length);
    }
    *used += length;
    return true;
}

// The whole range at once: the common case, where everything converts and fits.
static bool convertWhole(NSString* string, NSRange range, NSStringEncoding encoding, UInt8* buffer,
                         CFIndex maxBufLen, CFIndex* used) {
    NSData* bytes = bytesOf(string, range, encoding);
    return bytes != nil && append(buffer, maxBufLen, used, [bytes bytes], (CFIndex)[bytes length]);
}

// One character at a time, stopping at the first that does not fit or (without `lossByte`) has no form.
static CFIndex convertEach(NSString* string, NSRange range, NSStringEncoding encoding, UInt8 lossByte,
                           UInt8* buffer, CFIndex maxBufLen, CFIndex* used) {
    NSUInteger at = range.location;
    NSUInteger end = NSMaxRange(range);
    while (at < end) {
        // Mac Roman takes a character with its combining marks, which composition may make one.
        NSUInteger count = characterLength(string, at, end);
        if (encoding == NSMacOSRomanStringEncoding) {
            NSRange sequence = [string rangeOfComposedCharacterSequenceAtIndex:at];
            count = MIN(NSMaxRange(sequence), end) - at;
        }
        NSData* bytes = bytesOf(string, NSMakeRange(at, count), encoding);
        if (bytes == nil && lossByte == 0)
            break;
        bool fits = bytes != nil ? append(buffer, maxBufLen, used, [bytes bytes], (CFIndex)[bytes length])
                                 : append(buffer, maxBufLen, used, &lossByte, 1);
        if (!fits)
            break;
        at += count;
    }
    return (CFIndex)(at - range.location);
}

CFIndex CFStringGetBytes(CFStringRef string, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                         Boolean, UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen) {
    if (string == NULL)
        kalvetCrashOnNull("CFStringGetBytes");
    NSStringEncoding ns = nsEncoding(encoding);
    CFIndex used = 0;
    CFIndex converted = 0;
    bool valid =
        range.location >= 0 && range.length > 0 && range.location + range.length <= CFStringGetLength(string);
    if (valid && ns != (NSStringEncoding)0) {
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        NSRange nsRange = NSMakeRange((NSUInteger)range.location, (NSUInteger)range.length);
        if (convertWhole((NSString*)string, nsRange, ns, buffer, maxBufLen, &used))
            converted = range.length;
        else
            converted = convertEach((NSString*)string, nsRange, ns, lossByte, buffer, maxBufLen, &used);
        [pool release];
    }
    if (usedBufLen != NULL)
        *usedBufLen = used;
    return converted;
}

CFComparisonResult CFStringCompare(CFStringRef first, CFStringRef second, CFStringCompareFlags options) {
    if (first == NULL || second == NULL)
        kalvetCrashOnNull("CFStringCompare");
    NSStringCompareOptions ns = 0;
    if (options & kCFCompareCaseInsensitive)
        ns |= NSCaseInsensitiveSearch;
    // GNUstep ignores NSNumericSearch together with NSLiteralSearch: numbers compare non-literally.
    if (options & kCFCompareNumerically)
        ns |= NSNumericSearch;
    else if (!(options & kCFCompareNonliteral))
        ns |= NSLiteralSearch;
    return (CFComparisonResult)[(NSString*)first compare:(NSString*)second options:ns];
}

static NSString* normalized(NSString* string, CFStringNormalizationForm form) {
    switch (form) {
    case kCFStringNormalizationFormD:
        return [string decomposedStringWithCanonicalMapping];
    case kCFStringNormalizationFormKD:
        return [string decomposedStringWithCompatibilityMapping];
    case kCFStringNormalizationFormC:
        return [string precomposedStringWithCanonicalMapping];
    case kCFStringNormalizationFormKC:
        return [string precomposedStringWithCompatibilityMapping];
    }
    return string;
}

void CFStringNormalize(CFMutableStringRef string, CFStringNormalizationForm form) {
    if (string == NULL)
        kalvetCrashOnNull("CFStringNormalize");
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSMutableString* text = (NSMutableString*)string;
    [text setString:normalized(text, form)];
    [pool release];
}
