// A bundle's Info.plist as the Core Foundation stand-in reads it: the same values GNUstep's own
// property-list reader gives, whether the stand-in's quick XML reader takes the file or leaves it to
// GNUstep's (a date, an OpenStep list, a damaged one).
#import <Foundation/Foundation.h>

#include "tests/support/TestFiles.h"

#include <CoreFoundation/CoreFoundation.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct InfoCase {
    const char* label;
    const char* plist; // the Info.plist's text
};

const char* const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The Info.plist of a bundle made for each case, as CFBundleCreate reads it: every key's value, compared
// with GNUstep's reading of the same file.
TEST(BundleInfo, ReadsInfoPlistAsGNUstepsReaderDoes) {
    const std::string head = kHead;
    const InfoCase cases[] = {
        {"the plug-in's own kind", "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
                                   "<string>com.example.one</string><key>CFBundleExecutable</key>"
                                   "<string>One</string></dict></plist>"},
        {"every kind the quick reader knows, nested",
         "<plist version=\"1.0\">\n<dict>\n  <key>CFBundleIdentifier</key><string>com.example.two</string>\n"
         "  <key>Count</key><integer>-42</integer>\n  <key>Scale</key><real>2.5</real>\n"
         "  <key>On</key><true/>\n  <key>Off</key><false/>\n  <key>Empty</key><string/>\n"
         "  <key>Escaped</key><string>a &amp; b &lt;c&gt; \xC3\xA4</string>\n"
         "  <key>Kept</key><string><![CDATA[<not an element>]]></string>\n"
         "  <key>Spaced</key><string>  two  spaces  </string>\n"
         "  <key>Bytes</key><data>S2Fsdm\n V0</data>\n"
         "  <key>List</key><array><string>a</string><integer>1</integer><dict/><array/></array>\n"
         "  <key>Inner</key><dict><key>Deep</key><dict><key>x</key><string>y</string></dict></dict>\n"
         "</dict>\n</plist>\n"},
        {"a date, left to GNUstep's reader", "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
                                             "<string>com.example.three</string><key>When</key>"
                                             "<date>2026-12-15T10:00:00Z</date></dict></plist>"},
        {"an OpenStep list, left to GNUstep's reader", "{ CFBundleIdentifier = \"com.example.four\"; }"},
        {"a key without its value", "<plist version=\"1.0\"><dict><key>A</key></dict></plist>"},
        {"a value without its key", "<plist version=\"1.0\"><dict><string>A</string></dict></plist>"},
        {"text between elements", "<plist version=\"1.0\"><dict>stray<key>A</key><string>B</string></dict>"
                                  "</plist>"},
        {"a number that is not one", "<plist version=\"1.0\"><dict><key>A</key><integer>12x</integer></dict>"
                                     "</plist>"},
        {"cut short", "<plist version=\"1.0\"><dict><key>A</key><string>B</string>"},
    };
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    const kalvet_test::TempFolder folder;
    int made = 0;
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A bundle folder of its own for each case: bundles are made once per folder.
        const std::string bundlePath = folder.join("Case" + std::to_string(++made) + ".bundle");
        const std::string contents = bundlePath + "/Contents";
        ASSERT_TRUE([[NSFileManager defaultManager]
                  createDirectoryAtPath:[NSString stringWithUTF8String:contents.c_str()]
            withIntermediateDirectories:YES
                             attributes:nil
                                  error:NULL]);
        const std::string text = c.plist[0] == '{' ? std::string(c.plist) : head + c.plist;
        kalvet_test::writeBytes(contents + "/Info.plist", text);

        NSDictionary* expected = [NSDictionary
            dictionaryWithContentsOfFile:[NSString stringWithUTF8String:(contents + "/Info.plist").c_str()]];

        CFURLRef url = CFURLCreateFromFileSystemRepresentation(
            kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bundlePath.c_str()),
            static_cast<CFIndex>(bundlePath.size()), true);
        ASSERT_NE(url, nullptr);
        CFBundleRef bundle = CFBundleCreate(kCFAllocatorDefault, url);
        CFRelease(url);
        ASSERT_NE(bundle, nullptr);
        NSArray* keys =
            expected != nil ? [expected allKeys] : [NSArray arrayWithObject:@"CFBundleIdentifier"];
        NSEnumerator* keyList = [keys objectEnumerator];
        NSString* key;
        while ((key = [keyList nextObject]) != nil) {
            id value = (id)CFBundleGetValueForInfoDictionaryKey(bundle, (CFStringRef)key);
            id wanted = [expected objectForKey:key];
            // GNUstep's reader drops a CDATA section where macOS keeps its text: what the quick reader
            // gives there shows that it read the whole file itself.
            if ([key isEqualToString:@"Kept"])
                wanted = @"<not an element>";
            EXPECT_TRUE(value == wanted || [value isEqual:wanted]) << [key UTF8String] << ": " <<
                [[value description] UTF8String] << " instead of " << [[wanted description] UTF8String];
        }
        CFRelease(bundle);
    }
    [pool release];
}

} // namespace
