// The macOS lookup that hands out a platform string: the key's whole text, without the 250-byte cut
// of getString, for titles that go straight to AppKit.
#import <Foundation/Foundation.h>

#include "foundation/MyAlloc.h"
#include "resources/LoadedStringTable.h"
#include "resources/StringTable.h"
#include "resources/XmlReader.h"

CFStringRef stringForKey(CFStringRef key, CFStringRef defaultValue) {
    const char* table = loadedStringTable();
    if (table == nullptr || key == NULL)
        return defaultValue;
    // Keys of more than 64 bytes are never found, so a key that does not fit here is simply absent.
    char tag[256] = {0};
    if (!CFStringGetCString(key, tag, sizeof tag, kCFStringEncodingUTF8))
        return defaultValue;
    char* text = getXMLData(table, tag);
    if (text == nullptr)
        return defaultValue;
    NSString* string = [[[NSString alloc] initWithUTF8String:text] autorelease];
    myfree(text);
    // Bytes that are not UTF-8 give no string; the default is shown instead.
    return string != nil ? (CFStringRef)string : defaultValue;
}
